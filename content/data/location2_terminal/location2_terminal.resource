<?xml version="1.0" encoding="UTF-8"?>
<!-- The archive box up close: its display and keys; once its code is
     typed, the strip it prints. Its close button "border/close", or a click
     beside it, closes the close-up. -->
<resources>
	<resource name="location2_terminal" type="scene_resource">
		<geometry name="inside" model="location2_terminal" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="display" model="terminal_case_view" tooltip="true" local="0.6 0 0 0 0.6 0 0 0 1 273 245 20"/>
		<geometry name="printout" model="location2_printout" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 600 170 15"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
