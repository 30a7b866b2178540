<?xml version="1.0" encoding="UTF-8"?>
<!-- location2, the library: shelves of books (the room), a gramophone whose
     tune loops while it plays, and the door to the observatory. -->
<resources>
	<resource name="location2" type="scene_resource">
		<geometry name="room" model="location2_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="gramophone" model="location2_gramophone" tooltip="true" local="1 0 0 0 1 0 0 0 1 410 60 50"/>
		<geometry name="door" model="location2_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 422 220 60"/>
	</resource>
</resources>
