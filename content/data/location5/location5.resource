<?xml version="1.0" encoding="UTF-8"?>
<!-- location5, the music room: striped wallpaper over a parquet floor (the
     room), a grand piano with a skull grinning on its lid, a music box of
     rollers on a side table, a flute on its stand, and the round window of
     leaded glass. Each of the four opens its close-up, where its puzzle is
     played; a solved one stays solved. -->
<resources>
	<resource name="location5" type="scene_resource">
		<geometry name="room" model="location5_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="skull" model="location5_room_skull" tooltip="true" local="1 0 0 0 1 0 0 0 1 230 360 50"/>
		<geometry name="platens" model="location5_room_platens" tooltip="true" local="1 0 0 0 1 0 0 0 1 440 165 50"/>
		<geometry name="flute" model="location5_room_flute" tooltip="true" local="1 0 0 0 1 0 0 0 1 880 60 50"/>
		<geometry name="glass" model="location5_room_glass" tooltip="true" local="1 0 0 0 1 0 0 0 1 620 380 60"/>
		<geometry name="globe_stand" model="location5_room_globe" tooltip="true" local="1 0 0 0 1 0 0 0 1 670 90 50"/>
	</resource>
</resources>
