<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location5's globe, over the music room: a frame (its
     background), the globe on its stand, whose click opens the puzzle
     "globe", the globe opened once solved and the clock's hands lying in
     it (hidden until then), large and dark on its pale lining where they
     are not missed, and the close button. -->
<resources>
	<resource name="location5_globe" type="scene_resource">
		<geometry name="inside" model="location5_closeup" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 128 30"/>
		<geometry name="globe_stand" model="location5_globe_near" tooltip="true" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<geometry name="globe_stand_solved" model="location5_globe_solved" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 384 224 20"/>
		<geometry name="hands" model="hands" visible="0" local="2 0 0 0 2 0 0 0 1 544 419 15"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 820 568 10"/>
		</object>
	</resource>
</resources>
