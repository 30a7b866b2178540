<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's faces board, over the room: a click on it
     opens the puzzle "faces"; the frame's close button leaves. -->
<resources>
	<resource name="location3_faces" type="scene_resource">
		<geometry name="view" model="location3_faces_view" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="view_solved" model="location3_faces_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 862 652 10"/>
		</object>
	</resource>
</resources>
