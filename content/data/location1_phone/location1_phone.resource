<?xml version="1.0" encoding="UTF-8"?>
<!-- The telephone on its shelf, up close: it can be dialled, though no
     number opens anything. Its close button "border/close", or a click
     beside it, closes the close-up. -->
<resources>
	<resource name="location1_phone" type="scene_resource">
		<geometry name="inside" model="location1_phone_shelf" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="handset" model="phone_body" tooltip="true" local="0.6 0 0 0 0.6 0 0 0 1 422 224 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
