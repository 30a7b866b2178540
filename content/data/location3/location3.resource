<?xml version="1.0" encoding="UTF-8"?>
<!-- location3, the observatory: the dome with its slit open on the stars,
     the telescope (lowered; raised to the sky once the player aims it, a
     second picture that starts hidden), the door back to the library and the door down to
     the engine room. -->
<resources>
	<resource name="location3" type="scene_resource">
		<geometry name="room" model="location3_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="telescope" model="location3_telescope" tooltip="true" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<geometry name="telescope_up" model="location3_telescope_up" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<!-- The puzzles' close-ups, each shown small where it stands. -->
		<geometry name="statue" model="location3_statue_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 80 120 60"/>
		<geometry name="faces" model="location3_faces_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 250 560 60"/>
		<geometry name="tower" model="location3_tower_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 420 560 60"/>
		<geometry name="triangles" model="location3_triangles_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 600 560 60"/>
		<geometry name="picture" model="location3_picture_view" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 760 560 60"/>
		<geometry name="scope_tube" model="location3_periscope_tube" tooltip="true" local="1 0 0 0 1 0 0 0 1 676 170 55"/>
		<geometry name="door" model="location3_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 800 150 60"/>
		<geometry name="door_down" model="location3_door_down" tooltip="true" local="1 0 0 0 1 0 0 0 1 60 150 60"/>
	</resource>
</resources>
