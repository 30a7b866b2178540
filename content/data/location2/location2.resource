<?xml version="1.0" encoding="UTF-8"?>
<!-- location2, the library: shelves of books (the room), the door to the
     observatory between them with Grandfather's portrait over it, and
     beside it a gramophone whose record turns and whose tune loops while it
     plays; a quill, a candle and an hourglass hidden among the books
     ("ispy"), searched for by their pictures on the notebook page
     "location2_ispy_page", the card index whose click starts that search,
     and the archive's index card it leaves behind. Five locks (the safe,
     the archive box and the organ over them left of the door, the
     computer and the reading case right of the gramophone) each light a
     lamp when opened; with all five lit the door opens. Pip sits on his
     perch. -->
<resources>
	<resource name="location2" type="scene_resource">
		<geometry name="room" model="location2_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="gramophone" model="location2_gramophone" tooltip="true" local="1 0 0 0 1 0 0 0 1 480 130 50">
			<geometry name="record" model="location2_record" visible="0" local="1 0 0 0 1 0 0 0 1 30 82 -1"/>
		</geometry>
		<!-- Grandfather's portrait over the door: a click opens its close-up. -->
		<geometry name="portrait" model="location2_portrait" tooltip="true" local="1 0 0 0 1 0 0 0 1 335 596 60"/>
		<!-- The door is locked until the five lamps burn; then its picture
		     gives way to the open doorway, its child "door.open". -->
		<geometry name="door" model="location2_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 310 220 60">
			<geometry name="open" model="location2_door_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="quill" model="location2_quill" ispy="true" local="1 0 0 0 1 0 0 0 1 240 479 40"/>
		<geometry name="candle" model="location2_candle" ispy="true" local="1 0 0 0 1 0 0 0 1 706 349 40"/>
		<geometry name="hourglass" model="location2_hourglass" ispy="true" local="1 0 0 0 1 0 0 0 1 902 609 40"/>
		<geometry name="cardbox" model="location2_cardbox" tooltip="true" local="1 0 0 0 1 0 0 0 1 226 300 45"/>
		<geometry name="card" model="location2_card" local="1 0 0 0 1 0 0 0 1 238 302 45"/>
		<!-- The things with code locks: each opens its close-up, and once
		     it is opened shows what its close-up shows (the safe's and the
		     reading case's open door, the terminal's printout, the computer's
		     granted screen, the organ's stops), shown by the close-up. -->
		<geometry name="monitor" model="location2_computer" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 652 140 50">
			<geometry name="granted" model="computer_granted" visible="0" local="0.8 0 0 0 0.8 0 0 0 1 120 286 -1"/>
		</geometry>
		<geometry name="reading_case" model="location2_reading_case" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 790 140 50">
			<geometry name="open" model="location2_reading_case_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="archive_terminal" model="location2_terminal" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 164 140 50">
			<geometry name="printout" model="location2_printout" visible="0" local="1 0 0 0 1 0 0 0 1 408 26 -1"/>
		</geometry>
		<geometry name="wall_safe" model="location2_safe" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 24 140 50">
			<geometry name="open" model="location2_safe_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="organ" model="location2_organ" tooltip="true" local="0.26 0 0 0 0.26 0 0 0 1 50 285 55">
			<geometry name="stops" model="location2_organ_stops" visible="0" local="1 0 0 0 1 0 0 0 1 40 356 -1"/>
		</geometry>
		<!-- An amber lamp over each of them, lit once its lock is opened. -->
		<geometry name="lamp_wall_safe" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 72 240 40"/>
		<geometry name="lamp_archive_terminal" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 212 240 40"/>
		<geometry name="lamp_monitor" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 700 240 40"/>
		<geometry name="lamp_reading_case" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 838 240 40"/>
		<geometry name="lamp_organ" model="location2_lamp" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 226 360 40"/>
		<!-- Pip has flown ahead and sits on a perch by the shelves. -->
		<geometry name="perch" model="location2_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 934 130 55"/>
		<character name="parrot_blink" model="location2_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 929 235 52"/>
		<character name="parrot_preen" model="location2_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 929 235 52"/>
	</resource>
</resources>
