<?xml version="1.0" encoding="UTF-8"?>
<!-- The wall safe up close: its symbol dial; opened, the door swung back.
     Its close button "border/close", or a click beside it, closes the
     close-up. -->
<resources>
	<resource name="location2_safe" type="scene_resource">
		<geometry name="inside" model="location2_safe" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="dial" model="safe_dial" tooltip="true" local="1.0 0 0 0 1.0 0 0 0 1 450 380 20"/>
		<geometry name="open" model="location2_safe_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
