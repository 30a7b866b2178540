<?xml version="1.0" encoding="UTF-8"?>
<!-- location4, the engine room: iron walls and pipes, the great clock's
     weights hanging unwound (decoration), eight things to mend, each opening
     its close-up, with a lamp over each that lights once it is mended, when
     the close-up also shows the thing's child "mended" over it (the padlock
     and the grimy key leave the room instead); the
     door back to the observatory and the hatch on, locked by a padlock;
     the lens and the things it searches for, and Pip. -->
<resources>
	<resource name="location4" type="scene_resource">
		<geometry name="room" model="location4_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="weights" model="location4_weights" ignore="true" local="1 0 0 0 1 0 0 0 1 735 420 80"/>
		<geometry name="door" model="location4_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 860 150 60"/>
		<!-- The hatch opens to the grimy key once the padlock is gone and every
		     lamp burns: it then stands open, its child "hatch.open". -->
		<geometry name="hatch" model="location4_hatch" tooltip="true" local="1 0 0 0 1 0 0 0 1 630 150 60">
			<geometry name="open" model="location4_hatch_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="board" model="location4_board" tooltip="true" local="1 0 0 0 1 0 0 0 1 60 440 50">
			<geometry name="mended" model="location4_board_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_board" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 119 592 40"/>
		<geometry name="fusebox" model="location4_fusebox" tooltip="true" local="1 0 0 0 1 0 0 0 1 230 440 50">
			<geometry name="mended" model="location4_fusebox_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_fusebox" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 289 592 40"/>
		<geometry name="vent" model="location4_fan" tooltip="true" local="1 0 0 0 1 0 0 0 1 400 440 50">
			<geometry name="mended" model="location4_fan_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_vent" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 459 592 40"/>
		<geometry name="panel" model="location4_panel" tooltip="true" local="1 0 0 0 1 0 0 0 1 570 440 50">
			<geometry name="mended" model="location4_panel_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_panel" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 629 592 40"/>
		<geometry name="plate" model="location4_plate" tooltip="true" local="1 0 0 0 1 0 0 0 1 60 180 50">
			<geometry name="mended" model="location4_plate_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_plate" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 119 332 40"/>
		<geometry name="stone" model="location4_stone" tooltip="true" local="1 0 0 0 1 0 0 0 1 230 180 50">
			<geometry name="mended" model="location4_stone_mended" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="lamp_stone" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 289 332 40"/>
		<geometry name="dirty_key" model="location4_key" tooltip="true" local="1 0 0 0 1 0 0 0 1 400 180 50"/>
		<geometry name="lamp_dirty_key" model="location4_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 459 332 40"/>
		<geometry name="padlock" model="location4_padlock" tooltip="true" local="0.5 0 0 0 0.5 0 0 0 1 667 230 45"/>
		<!-- The lens starts the search for the bolt, the wrench and the oil
		     can lying about ("ispy"). -->
		<geometry name="lens" model="location4_lens" tooltip="true" local="1 0 0 0 1 0 0 0 1 560 135 45"/>
		<geometry name="bolt" model="location4_bolt" ispy="true" local="1 0 0 0 1 0 0 0 1 40 405 40"/>
		<geometry name="wrench" model="location4_wrench" ispy="true" local="1 0 0 0 1 0 0 0 1 520 400 40"/>
		<geometry name="oilcan" model="location4_oilcan" ispy="true" local="1 0 0 0 1 0 0 0 1 800 135 40"/>
		<!-- Pip on his perch by the weights. -->
		<geometry name="perch" model="location4_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 900 520 55"/>
		<character name="parrot_blink" model="location4_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 895 625 52"/>
		<character name="parrot_preen" model="location4_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 895 625 52"/>
	</resource>
</resources>
