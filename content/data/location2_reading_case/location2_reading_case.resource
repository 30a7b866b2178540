<?xml version="1.0" encoding="UTF-8"?>
<!-- The reading case up close: the code dials under its glass; opened, the
     lid up and the sheet of music lying in it. Its close button
     "border/close", or a click beside it, closes the close-up. -->
<resources>
	<resource name="location2_reading_case" type="scene_resource">
		<geometry name="inside" model="location2_reading_case" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="dials" model="code_enter2_window_view" tooltip="true" local="0.8 0 0 0 0.8 0 0 0 1 360 310 20"/>
		<geometry name="open" model="location2_reading_case_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
		<geometry name="sheet" model="location2_organ_sheet" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 352 316 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
