<?xml version="1.0" encoding="UTF-8"?>
<!-- location1, the clockmaker's workshop. Positions are in the 1024 x 768
     logical screen, y upwards; "local" is the object's matrix row by row (x
     axis, y axis, z axis, translation), and a larger z is farther away.
     What the location reads of each top-level object: "background" marks the
     room; "ignore" leaves an object out of the clicks (the room, the clock,
     the lamps); "tooltip" makes a clickable object start shown and enabled
     (the others, the pulled-out drawer here, wait for the scenario); "ispy"
     marks an object of the hidden-object search (its word is its text; the
     two gears share one), started by the magnifying glass.
     The panel's bar covers the bottom 128 units: everything the player
     clicks stands above it. A motion sets its object's translation, so the
     door's and the pendulum's motions (contentgen) carry the places given
     here. -->
<resources>
	<resource name="location1" type="scene_resource">
		<geometry name="room" model="location1_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<!-- The wall clock; its pendulum swings with "animation_loop", for
		     good (its swing loops also when the room comes back). -->
		<geometry name="clock" model="location1_clock" ignore="true" local="1 0 0 0 1 0 0 0 1 90 420 60">
			<geometry name="pendulum" model="location1_pendulum" motion="location1_pendulum"
			          local="1 0 0 0 1 0 0 0 1 55 115 -1">
				<add_motion name="pendulum" first="0" last="4" length="2" loop="true"/>
			</geometry>
		</geometry>
		<!-- The door: it shakes with "door_rattle"; the knob is its child
		     "door.knob" (gone once the door stands open), and the open door
		     its child "door.open", shown over it once the key has turned. -->
		<geometry name="door" model="location1_door" motion="location1_door_rattle" tooltip="true"
		          local="1 0 0 0 1 0 0 0 1 770 200 50">
			<add_motion name="door_rattle" first="0" last="5" length="0.5"/>
			<geometry name="knob" model="location1_knob" local="1 0 0 0 1 0 0 0 1 22 188 -1"/>
			<geometry name="open" model="location1_door_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<!-- On the bench: the toolbox and the desk lamp glow while hovered
		     (where they overlap, the toolbox's glow, the nearer, is lit); the
		     lamp's light is its child "lamp.light", switched by a click. The
		     toolbox stands a little nearer, in front of the lamp's foot, so
		     it is named and clicked where it is seen. The vice at the bench's
		     end fits parts together. The tool chest stands beside the lamp. -->
		<geometry name="toolbox" model="location1_toolbox" tooltip="true" local="1 0 0 0 1 0 0 0 1 300 272 49">
			<light name="glow" model="location1_glow" local="1 0 0 0 1 0 0 0 1 100 50 1"/>
		</geometry>
		<geometry name="lamp" model="location1_lamp" tooltip="true" local="1 0 0 0 1 0 0 0 1 440 272 50">
			<light name="glow" model="location1_glow" local="0.6 0 0 0 1.2 0 0 0 1 45 90 2"/>
			<geometry name="light" model="location1_lamp_light" visible="0" enable="0" local="1 0 0 0 1 0 0 0 1 69 114 -3"/>
		</geometry>
		<geometry name="vice" model="location1_vice" tooltip="true" local="1 0 0 0 1 0 0 0 1 236 250 48"/>
		<!-- The bench's drawer: its front while shut, and the drawer pulled
		     out with what lies in it (the inventory item's own picture, and
		     the folded note), shown once the front is clicked. -->
		<geometry name="drawer_front" model="location1_drawer_front" tooltip="true" local="1 0 0 0 1 0 0 0 1 330 188 49"/>
		<geometry name="drawer" model="location1_drawer" local="1 0 0 0 1 0 0 0 1 320 140 45">
			<geometry name="gear" model="gear" local="0.6 0 0 0 0.6 0 0 0 1 75 72 -1"/>
			<geometry name="note" model="location1_note" local="1 0 0 0 1 0 0 0 1 120 50 -1"/>
		</geometry>
		<!-- The hidden-object search's things, among the bench's clutter,
		     and the magnifying glass whose click starts it. -->
		<geometry name="gear1" model="location1_gear_brass" ispy="true" local="1 0 0 0 1 0 0 0 1 884 138 40"/>
		<geometry name="gear2" model="location1_gear_steel" ispy="true" local="1 0 0 0 1 0 0 0 1 590 520 40"/>
		<geometry name="spring" model="location1_spring" ispy="true" local="1 0 0 0 1 0 0 0 1 106 640 40"/>
		<geometry name="screwdriver" model="location1_screwdriver" ispy="true" local="1 0 0 0 1 0 0 0 1 700 146 40"/>
		<geometry name="nut1" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 252 140 42"/>
		<geometry name="nut2" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 792 150 42"/>
		<geometry name="nut3" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 686 258 42"/>
		<geometry name="pencil" model="location1_pencil" ignore="true" local="1 0 0 0 1 0 0 0 1 600 258 42"/>
		<geometry name="oilcan" model="location1_oilcan" ignore="true" local="1 0 0 0 1 0 0 0 1 440 136 42"/>
		<geometry name="magnifier" model="location1_magnifier" tooltip="true" local="1 0 0 0 1 0 0 0 1 700 282 44"/>
		<!-- Pip the parrot on his perch by the clock: clicked, he talks. He
		     blinks or preens, the set choosing (blinking three times as
		     often). The perch takes the clicks on him too. -->
		<geometry name="perch" model="location1_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 30 130 55"/>
		<character name="parrot_blink" model="location1_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 25 235 52"/>
		<character name="parrot_preen" model="location1_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 25 235 52"/>
		<!-- The three things with code locks, and the telephone: each opens
		     its close-up. A lamp on each lock's thing lights once it is open,
		     and the thing shows open (its child "open", shown by its close-up
		     with the same picture the close-up shows). -->
		<geometry name="strongbox" model="location1_strongbox" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 112 134 50">
			<geometry name="open" model="location1_strongbox_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="satchel" model="location1_satchel" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 560 134 50">
			<geometry name="open" model="location1_satchel_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="tool_chest" model="location1_tool_chest" tooltip="true" local="0.2 0 0 0 0.2 0 0 0 1 562 271 50">
			<geometry name="open" model="location1_tool_chest_open" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="telephone" model="phone_body" tooltip="true" local="0.3 0 0 0 0.3 0 0 0 1 260 400 50"/>
		<geometry name="lamp_strongbox" model="location1_signal" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 208 212 46"/>
		<geometry name="lamp_satchel" model="location1_signal" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 656 212 46"/>
		<geometry name="lamp_chest" model="location1_signal" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 658 350 46"/>
	</resource>
</resources>
