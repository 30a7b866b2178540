<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's triangle tiles, on its frame (the
     background) over the room: the slate table, and the recess with the
     tiles as they lie turned, whose click opens the puzzle "triangles"; the
     table as the won puzzle leaves it, every tile home and every lamp lit
     (hidden until then). The frame's close button, or a click beside the
     frame, leaves. -->
<resources>
	<resource name="location3_triangles" type="scene_resource">
		<geometry name="inside" model="location3_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 90 130 40"/>
		<geometry name="backdrop" model="location3_triangles_view" ignore="true" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="view" model="location3_triangles_tiles" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="view_solved" model="location3_triangles_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 114 138 25"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 930 654 10"/>
		</object>
	</resource>
</resources>
