<?xml version="1.0" encoding="UTF-8"?>
<!-- location2, the library: shelves of books (the room), a gramophone whose
     tune loops while it plays, and the door to the observatory. -->
<resources>
	<resource name="location2" type="scene_resource">
		<geometry name="room" model="location2_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="gramophone" model="location2_gramophone" tooltip="true" local="1 0 0 0 1 0 0 0 1 410 60 50"/>
		<geometry name="door" model="location2_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 422 220 60"/>
		<!-- The things with code locks: each opens its close-up. -->
		<geometry name="monitor" model="location2_computer" tooltip="true" local="0.25 0 0 0 0.25 0 0 0 1 660 20 50"/>
		<geometry name="reading_case" model="location2_reading_case" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 840 20 50"/>
		<geometry name="archive_terminal" model="location2_terminal" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 200 20 50"/>
		<geometry name="wall_safe" model="location2_safe" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 30 20 50"/>
		<geometry name="organ" model="location2_organ" tooltip="true" local="0.28 0 0 0 0.28 0 0 0 1 200 150 55"/>
	</resource>
</resources>
