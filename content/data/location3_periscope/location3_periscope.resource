<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's periscope, over the room: a click on
     its eyepiece opens the puzzle "periscope"; the frame's close button leaves. -->
<resources>
	<resource name="location3_periscope" type="scene_resource">
		<geometry name="view" model="location3_periscope_view" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 862 652 10"/>
		</object>
	</resource>
</resources>
