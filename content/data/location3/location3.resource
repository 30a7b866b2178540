<?xml version="1.0" encoding="UTF-8"?>
<!-- location3, the observatory: the dome with its slit open on the stars,
     the telescope (lowered; raised to the sky once the player aims it, a
     second picture that starts hidden), the door back to the library and the door down to
     the engine room; the crank, the lens and the things it searches for, a
     lamp by each puzzle, and Pip. -->
<resources>
	<resource name="location3" type="scene_resource">
		<geometry name="room" model="location3_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="telescope" model="location3_telescope" tooltip="true" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<geometry name="telescope_up" model="location3_telescope_up" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<!-- The puzzles' close-ups, each shown small where it stands (the idol
		     before the door down, clear of the panel); once won, the close-up
		     shows its child "solved" (the picture its close-up shows then), and
		     the periscope's eyepiece its lit window ("scope_tube.lit"). -->
		<geometry name="statue" model="location3_statue_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 40 135 58">
			<geometry name="solved" model="location3_statue_solved" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="faces" model="location3_faces_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 250 560 60">
			<geometry name="solved" model="location3_faces_solved" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="tower" model="location3_tower_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 420 560 60">
			<geometry name="solved" model="location3_tower_solved" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="triangles" model="location3_triangles_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 600 560 60">
			<geometry name="solved" model="location3_triangles_solved" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="picture" model="location3_picture_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 760 560 60">
			<geometry name="solved" model="location3_picture_solved" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="scope_tube" model="location3_periscope_tube" tooltip="true" local="1 0 0 0 1 0 0 0 1 676 170 55">
			<geometry name="lit" model="location3_periscope_lit" visible="0" local="0.142857 0 0 0 0.142857 0 0 0 1 39 259 -1"/>
		</geometry>
		<geometry name="door" model="location3_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 760 150 60"/>
		<!-- The door down is locked until the six lamps burn; then it stands
		     open, its child "door_down.open". -->
		<geometry name="door_down" model="location3_door_down" tooltip="true" local="1 0 0 0 1 0 0 0 1 60 150 60">
			<geometry name="open" model="location3_door_down_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<!-- An amber lamp by each close-up (on the periscope's head for the
		     periscope), lit once its puzzle is solved. -->
		<geometry name="lamp_statue" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 205 190 40"/>
		<geometry name="lamp_faces" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 337 718 40"/>
		<geometry name="lamp_tower" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 507 718 40"/>
		<geometry name="lamp_triangles" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 687 718 40"/>
		<geometry name="lamp_picture" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 847 718 40"/>
		<geometry name="lamp_periscope" model="location3_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 715 496 40"/>
		<!-- The crank the telescope is raised with: picked up, it is carried
		     on the cursor to the telescope. The note that points at it stands
		     on "crank.mark", the middle of its top. -->
		<geometry name="crank" model="location3_crank" tooltip="true" local="1 0 0 0 1 0 0 0 1 560 134 45">
			<object name="mark" local="1 0 0 0 1 0 0 0 1 48 60 0"/>
		</geometry>
		<!-- The lens starts the search for the compass, the coin and the
		     scroll lying about ("ispy"). -->
		<geometry name="lens" model="location3_lens" tooltip="true" local="1 0 0 0 1 0 0 0 1 270 135 45"/>
		<geometry name="compass" model="location3_compass" ispy="true" local="1 0 0 0 1 0 0 0 1 960 560 40"/>
		<geometry name="coin" model="location3_coin" ispy="true" local="1 0 0 0 1 0 0 0 1 700 135 40"/>
		<geometry name="scroll" model="location3_scroll" ispy="true" local="1 0 0 0 1 0 0 0 1 400 135 40"/>
		<!-- Pip on his perch in the corner. -->
		<geometry name="perch" model="location3_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 940 135 55"/>
		<character name="parrot_blink" model="location3_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 935 240 52"/>
		<character name="parrot_preen" model="location3_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 935 240 52"/>
	</resource>
</resources>
