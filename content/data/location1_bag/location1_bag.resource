<?xml version="1.0" encoding="UTF-8"?>
<!-- The satchel up close: its clasp's combination lock; opened, the satchel
     with the door's key lying in it. Its close button "border/close", or a
     click beside it, closes the close-up. -->
<resources>
	<resource name="location1_bag" type="scene_resource">
		<geometry name="inside" model="location1_satchel" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="clasp" model="bag_lock_view" tooltip="true" local="0.6 0 0 0 0.6 0 0 0 1 320 340 20"/>
		<geometry name="open" model="location1_satchel_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
		<geometry name="key" model="location1_key" local="1.4 0 0 0 1.4 0 0 0 1 440 334 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
