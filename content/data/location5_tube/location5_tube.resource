<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location5's flute, over the music room: a frame (its
     background), the flute itself, whose click opens the puzzle "tube",
     its look once solved and the winding key it held (hidden until then),
     large and apart from the flute, in the frame's open middle where it is
     not missed, and the close button. -->
<resources>
	<resource name="location5_tube" type="scene_resource">
		<geometry name="inside" model="location5_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 128 30"/>
		<geometry name="flute" model="location5_flute_near" tooltip="true" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<geometry name="flute_solved" model="location5_flute_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<geometry name="winding_key" model="winding_key" visible="0" local="1.8 0 0 0 1.8 0 0 0 1 680 380 15"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 820 568 10"/>
		</object>
	</resource>
</resources>
