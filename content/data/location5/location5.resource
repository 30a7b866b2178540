<?xml version="1.0" encoding="UTF-8"?>
<!-- location5, the music room: striped wallpaper over a parquet floor (the
     room), a grand piano with a skull grinning on its lid, a music box of
     rollers on a side table, a flute on its stand, and the round window of
     leaded glass. Each of the four, and the globe on its stand, opens its close-up, where its puzzle is
     played; a solved one stays solved, shows so in the room (its child
     "solved", the close-up's own solved picture) and lights a lamp by it. The great
     clock's face waits for its works; the lens, the things it searches for,
     and Pip. -->
<resources>
	<resource name="location5" type="scene_resource">
		<geometry name="room" model="location5_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="skull" model="location5_room_skull" tooltip="true" local="1 0 0 0 1 0 0 0 1 230 360 50">
			<geometry name="solved" model="location5_skull_solved" visible="0" local="1 0 0 0 1 0 0 0 1 -80 -90 -1"/>
		</geometry>
		<geometry name="platens" model="location5_room_platens" tooltip="true" local="1 0 0 0 1 0 0 0 1 440 165 50">
			<geometry name="solved" model="location5_platens_solved" visible="0" local="1 0 0 0 1 0 0 0 1 -60 -85 -1"/>
		</geometry>
		<geometry name="flute" model="location5_room_flute" tooltip="true" local="1 0 0 0 1 0 0 0 1 880 130 50">
			<geometry name="solved" model="location5_flute_solved" visible="0" local="1 0 0 0 1 0 0 0 1 -100 -10 -1"/>
		</geometry>
		<geometry name="glass" model="location5_room_glass" tooltip="true" local="1 0 0 0 1 0 0 0 1 620 400 60">
			<geometry name="solved" model="location5_glass_solved" visible="0" local="1 0 0 0 1 0 0 0 1 -40 -40 -1"/>
		</geometry>
		<geometry name="globe_stand" model="location5_room_globe" tooltip="true" local="1 0 0 0 1 0 0 0 1 670 130 50">
			<geometry name="solved" model="location5_globe_solved" visible="0" local="1 0 0 0 1 0 0 0 1 -70 -30 -1"/>
		</geometry>
		<!-- An amber lamp by each of the five, lit once its puzzle is solved. -->
		<geometry name="lamp_skull" model="location5_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 222 380 40"/>
		<geometry name="lamp_platens" model="location5_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 524 316 40"/>
		<geometry name="lamp_flute" model="location5_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 880 400 40"/>
		<geometry name="lamp_glass" model="location5_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 585 400 40"/>
		<geometry name="lamp_globe" model="location5_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 824 340 40"/>
		<!-- The great clock's face: its works, its hands and its key are
		     missing; the gear and the clockwork, used on it, are seen fitted
		     in the hole of the dial, the hands over them (at twelve) and the
		     winding key below. -->
		<geometry name="clock" model="location5_clock" tooltip="true" local="1 0 0 0 1 0 0 0 1 20 440 55">
			<geometry name="gear" model="location5_clock_gear" visible="0" local="1 0 0 0 1 0 0 0 1 76 126 -2"/>
			<geometry name="spring" model="location5_clock_spring" visible="0" local="1 0 0 0 1 0 0 0 1 76 126 -1"/>
			<geometry name="hands" model="location5_clock_hands" visible="0" local="1 0 0 0 1 0 0 0 1 20 70 -3"/>
			<geometry name="key" model="location5_clock_key" visible="0" local="1 0 0 0 1 0 0 0 1 76 58 -3"/>
		</geometry>
		<!-- The lens starts the search for the bell, the tuning fork and the
		     sheet of music lying about ("ispy"). -->
		<geometry name="lens" model="location5_lens" tooltip="true" local="1 0 0 0 1 0 0 0 1 150 135 45"/>
		<geometry name="bell" model="location5_bell" ispy="true" local="1 0 0 0 1 0 0 0 1 400 140 40"/>
		<geometry name="tuning_fork" model="location5_tuning_fork" ispy="true" local="1 0 0 0 1 0 0 0 1 960 400 40"/>
		<geometry name="sheet_music" model="location5_sheet_music" ispy="true" local="1 0 0 0 1 0 0 0 1 330 135 40"/>
		<!-- Pip on his perch by the window. -->
		<geometry name="perch" model="location5_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 900 470 55"/>
		<character name="parrot_blink" model="location5_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 895 575 52"/>
		<character name="parrot_preen" model="location5_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 895 575 52"/>
	</resource>
</resources>
