<?xml version="1.0" encoding="UTF-8"?>
<!-- The organ's console up close: two of its keys held together open it;
     then its stops come out. Its close button "border/close", or a click
     beside it, closes the close-up. -->
<resources>
	<resource name="location2_organ" type="scene_resource">
		<geometry name="inside" model="location2_organ" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="keys" model="l10_terminal_console_view" tooltip="true" local="0.5 0 0 0 0.5 0 0 0 1 313 200 20"/>
		<geometry name="stops" model="location2_organ_stops" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 232 500 15"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
