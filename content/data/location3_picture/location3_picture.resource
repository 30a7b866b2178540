<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of the observatory's star chart, over the room: the table
     with the chart's pieces as the puzzle deals them (its background: a
     click beside it leaves), the chart on it whose click opens the puzzle
     "picture" (only the chart's disc, clear of the close button), the table
     with the chart whole as the won puzzle leaves it (hidden until then),
     and the frame's close button, which leaves. -->
<resources>
	<resource name="location3_picture" type="scene_resource">
		<geometry name="inside" model="location3_picture_view" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="view" model="location3_picture_chart" tooltip="true" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="view_solved" model="location3_picture_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 114 138 25"/>
		<object name="border" ignore="true">
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 862 652 10"/>
		</object>
	</resource>
</resources>
