<?xml version="1.0" encoding="UTF-8"?>
<!-- The tool chest up close: the keypad on its front; opened, the luggage
     tag with the satchel's code in its tray. Its close button
     "border/close", or a click beside it, closes the close-up. -->
<resources>
	<resource name="location1_chest" type="scene_resource">
		<geometry name="inside" model="location1_tool_chest" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="keypad" model="l6_box_pad_view" tooltip="true" local="0.55 0 0 0 0.55 0 0 0 1 440 200 20"/>
		<geometry name="open" model="location1_tool_chest_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
		<geometry name="tag" model="location1_satchel_tag" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 392 260 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
