<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location4's glass plate, over the engine room: the frame (its
     background), the glass plate whose click plays the puzzle, the lamp lit and the thing's
     mended look shown once it is mended, and the close button "border/close". -->
<resources>
	<resource name="location4_fingers" type="scene_resource">
		<geometry name="inside" model="location4_frame" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 96 152 30"/>
		<geometry name="plate" model="location4_plate_large" tooltip="true" local="1 0 0 0 1 0 0 0 1 320 256 20"/>
		<geometry name="mended" model="location4_plate_mended_large" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 320 256 20"/>
		<geometry name="lamp" model="location4_lamp_large" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 480 664 10"/>
		<object name="border" ignore="true">
			<button name="close" model="location4_close" local="1 0 0 0 1 0 0 0 1 860 676 10"/>
		</object>
	</resource>
</resources>
