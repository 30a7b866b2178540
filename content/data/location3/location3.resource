<?xml version="1.0" encoding="UTF-8"?>
<!-- location3, the observatory: the dome with its slit open on the stars,
     the telescope (lowered; raised to the sky once the player aims it, a
     second picture that starts hidden), and the door back to the library. -->
<resources>
	<resource name="location3" type="scene_resource">
		<geometry name="room" model="location3_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="telescope" model="location3_telescope" tooltip="true" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<geometry name="telescope_up" model="location3_telescope_up" local="1 0 0 0 1 0 0 0 1 360 200 50"/>
		<geometry name="door" model="location3_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 800 150 60"/>
	</resource>
</resources>
