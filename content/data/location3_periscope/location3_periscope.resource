<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's periscope, on its frame (the
     background) over the room: the housing, and the eyepiece in its bezel,
     whose click opens the puzzle "periscope"; once won the eyepiece shows the
     lit window. The frame's close button, or a click beside the frame,
     leaves. -->
<resources>
	<resource name="location3_periscope" type="scene_resource">
		<geometry name="inside" model="location3_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 90 130 40"/>
		<geometry name="backdrop" model="location3_periscope_view" ignore="true" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="view" model="location3_periscope_eyepiece" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 25"/>
		<!-- The eyepiece once won: the clockmaker's lit window. -->
		<geometry name="lit" model="location3_periscope_lit" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 218 358 20"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 930 654 10"/>
		</object>
	</resource>
</resources>
