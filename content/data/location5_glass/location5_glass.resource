<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location5's glass, over the music room: a frame (its
     background), the glass itself, whose click opens the puzzle "glass",
     its look once solved (hidden until then), and the close button. -->
<resources>
	<resource name="location5_glass" type="scene_resource">
		<geometry name="inside" model="location5_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 128 30"/>
		<geometry name="window" model="location5_glass_near" tooltip="true" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<geometry name="window_solved" model="location5_glass_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 820 568 10"/>
		</object>
	</resource>
</resources>
