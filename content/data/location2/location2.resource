<?xml version="1.0" encoding="UTF-8"?>
<!-- location2, the library: shelves of books (the room), a gramophone whose
     record turns and whose tune loops while it plays, and the door to the
     observatory with Grandfather's portrait over it; a quill, a candle and an
     hourglass hidden among the books ("ispy"), searched for by their pictures
     on the notebook page "location2_ispy_page", the card index whose click
     starts that search, and the archive's index card it leaves behind. Five
     locks (the safe, the archive terminal, the computer, the reading case,
     the organ) each light a lamp when opened; with all five lit the door
     opens. Pip sits on his perch. -->
<resources>
	<resource name="location2" type="scene_resource">
		<geometry name="room" model="location2_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="gramophone" model="location2_gramophone" tooltip="true" local="1 0 0 0 1 0 0 0 1 410 130 50">
			<geometry name="record" model="location2_record" visible="0" local="1 0 0 0 1 0 0 0 1 30 82 -1"/>
		</geometry>
		<!-- Grandfather's portrait over the door: a click opens its close-up. -->
		<geometry name="portrait" model="location2_portrait" tooltip="true" local="1 0 0 0 1 0 0 0 1 447 596 60"/>
		<!-- The door is locked until the five lamps burn; then its picture
		     gives way to the open doorway, its child "door.open". -->
		<geometry name="door" model="location2_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 422 220 60">
			<geometry name="open" model="location2_door_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="quill" model="location2_quill" ispy="true" local="1 0 0 0 1 0 0 0 1 292 479 40"/>
		<geometry name="candle" model="location2_candle" ispy="true" local="1 0 0 0 1 0 0 0 1 706 349 40"/>
		<geometry name="hourglass" model="location2_hourglass" ispy="true" local="1 0 0 0 1 0 0 0 1 902 609 40"/>
		<geometry name="cardbox" model="location2_cardbox" tooltip="true" local="1 0 0 0 1 0 0 0 1 250 245 45"/>
		<geometry name="card" model="location2_card" local="1 0 0 0 1 0 0 0 1 262 247 45"/>
		<!-- The things with code locks: each opens its close-up. -->
		<geometry name="monitor" model="location2_computer" tooltip="true" local="0.25 0 0 0 0.25 0 0 0 1 660 140 50"/>
		<geometry name="reading_case" model="location2_reading_case" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 840 140 50"/>
		<geometry name="archive_terminal" model="location2_terminal" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 200 140 50"/>
		<geometry name="wall_safe" model="location2_safe" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 30 140 50"/>
		<geometry name="organ" model="location2_organ" tooltip="true" local="0.28 0 0 0 0.28 0 0 0 1 200 260 55"/>
		<!-- An amber lamp over each of them, lit once its lock is opened. -->
		<geometry name="lamp_wall_safe" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 85 250 40"/>
		<geometry name="lamp_archive_terminal" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 255 250 40"/>
		<geometry name="lamp_monitor" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 725 265 40"/>
		<geometry name="lamp_reading_case" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 895 250 40"/>
		<geometry name="lamp_organ" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 275 398 40"/>
		<!-- Pip has flown ahead and sits on a perch by the shelves. -->
		<geometry name="perch" model="location2_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 930 200 55"/>
		<character name="parrot_blink" model="location2_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 925 305 52"/>
		<character name="parrot_preen" model="location2_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 925 305 52"/>
	</resource>
</resources>
