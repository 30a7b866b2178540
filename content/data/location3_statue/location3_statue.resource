<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's idol in its niche, on its frame (the
     background) over the room: the niche, and the idol in its doorway, whose
     click sets its parts in the puzzle "statue"; the niche as the won puzzle
     leaves it (hidden until then). The frame's close button, or a click
     beside the frame, leaves. -->
<resources>
	<resource name="location3_statue" type="scene_resource">
		<geometry name="inside" model="location3_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 90 130 40"/>
		<geometry name="backdrop" model="location3_statue_view" ignore="true" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="view" model="location3_statue_idol" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="view_solved" model="location3_statue_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 114 138 25"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 930 654 10"/>
		</object>
	</resource>
</resources>
