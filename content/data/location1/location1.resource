<?xml version="1.0" encoding="UTF-8"?>
<!-- location1, the clockmaker's workshop. Positions are in the 1024 x 768
     logical screen, y upwards; "local" is the object's matrix row by row (x
     axis, y axis, z axis, translation), and a larger z is farther away.
     What the location reads of each top-level object: "background" marks the
     room; "ignore" leaves an object out of the clicks (the room, the clock);
     "tooltip" makes a clickable object start shown and enabled (the others,
     the drawer here, wait for the scenario); "ispy" marks an object of the
     hidden-object search (its word is its text; the two gears share one),
     started by the magnifying glass.
     The toolbox and the lamp overlap at the same depth: a click where they
     overlap goes to the toolbox, the earlier one. A motion sets its object's
     translation, so the door's and the pendulum's motions (contentgen) carry
     the places given here. -->
<resources>
	<resource name="location1" type="scene_resource">
		<geometry name="room" model="location1_room" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<!-- The wall clock; its pendulum swings with "animation_loop". -->
		<geometry name="clock" model="location1_clock" ignore="true" local="1 0 0 0 1 0 0 0 1 90 420 60">
			<geometry name="pendulum" model="location1_pendulum" motion="location1_pendulum"
			          local="1 0 0 0 1 0 0 0 1 55 115 -1">
				<add_motion name="pendulum" first="0" last="4" length="2"/>
			</geometry>
		</geometry>
		<!-- The door: its picture turns open with "door_open", it shakes with
		     "door_rattle"; the knob is its child "door.knob". -->
		<geometry name="door" model="location1_door" motion="location1_door_rattle" tooltip="true"
		          local="1 0 0 0 1 0 0 0 1 770 200 50">
			<add_motion name="door_rattle" first="0" last="5" length="0.5"/>
			<geometry name="knob" model="location1_knob" local="1 0 0 0 1 0 0 0 1 22 188 -1"/>
		</geometry>
		<!-- The toolbox and the lamp glow while hovered; where they overlap,
		     the toolbox's glow (the nearer) is the one lit. -->
		<geometry name="toolbox" model="location1_toolbox" tooltip="true" local="1 0 0 0 1 0 0 0 1 300 272 50">
			<light name="glow" model="location1_glow" local="1 0 0 0 1 0 0 0 1 100 50 1"/>
		</geometry>
		<geometry name="lamp" model="location1_lamp" tooltip="true" local="1 0 0 0 1 0 0 0 1 440 272 50">
			<light name="glow" model="location1_glow" local="0.6 0 0 0 1.2 0 0 0 1 45 90 2"/>
		</geometry>
		<geometry name="key" model="location1_key" tooltip="true" local="1 0 0 0 1 0 0 0 1 590 272 50"/>
		<!-- The bench's drawer, pulled out; the toolbox's click opens and shuts it.
		     A gear and a mainspring lie in it (the inventory items' own
		     pictures, smaller) until they are taken. -->
		<geometry name="drawer" model="location1_drawer" local="1 0 0 0 1 0 0 0 1 320 140 45">
			<geometry name="gear" model="gear" local="0.6 0 0 0 0.6 0 0 0 1 75 72 -1"/>
			<geometry name="spring" model="spring" local="0.6 0 0 0 0.6 0 0 0 1 145 72 -1"/>
		</geometry>
		<geometry name="gear1" model="location1_gear_brass" ispy="true" local="1 0 0 0 1 0 0 0 1 150 150 40"/>
		<geometry name="gear2" model="location1_gear_steel" ispy="true" local="1 0 0 0 1 0 0 0 1 590 520 40"/>
		<geometry name="spring" model="location1_spring" ispy="true" local="1 0 0 0 1 0 0 0 1 620 175 40"/>
		<geometry name="screwdriver" model="location1_screwdriver" ispy="true" local="1 0 0 0 1 0 0 0 1 262 300 40"/>
		<!-- Clutter the hidden objects lie among, and the magnifying glass
		     whose click starts the search. -->
		<geometry name="nut1" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 230 175 42"/>
		<geometry name="nut2" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 560 150 42"/>
		<geometry name="nut3" model="location1_nut" ignore="true" local="1 0 0 0 1 0 0 0 1 730 150 42"/>
		<geometry name="pencil" model="location1_pencil" ignore="true" local="1 0 0 0 1 0 0 0 1 600 252 42"/>
		<geometry name="oilcan" model="location1_oilcan" ignore="true" local="1 0 0 0 1 0 0 0 1 60 160 42"/>
		<geometry name="magnifier" model="location1_magnifier" tooltip="true" local="1 0 0 0 1 0 0 0 1 690 290 44"/>
		<!-- Pip the parrot on his perch by the clock: clicked, he talks. He
		     blinks or preens, the set choosing (blinking three times as
		     often). -->
		<geometry name="perch" model="location1_perch" tooltip="true" local="1 0 0 0 1 0 0 0 1 30 100 55"/>
		<character name="parrot_blink" model="location1_parrot_blink" set="parrot" prob="3"
		           local="1 0 0 0 1 0 0 0 1 25 205 52"/>
		<character name="parrot_preen" model="location1_parrot_preen" set="parrot" prob="1"
		           local="1 0 0 0 1 0 0 0 1 25 205 52"/>
		<!-- The things with code locks, and the telephone: each opens its close-up.
		     The three on the floor stand high enough to show above the panel's bar
		     (the bottom 128 pixels), which takes the clicks there. -->
		<geometry name="satchel" model="location1_satchel" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 560 70 50"/>
		<geometry name="tool_chest" model="location1_tool_chest" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 800 70 50"/>
		<geometry name="strongbox" model="location1_strongbox" tooltip="true" local="0.22 0 0 0 0.22 0 0 0 1 330 65 50"/>
		<geometry name="telephone" model="phone_body" tooltip="true" local="0.3 0 0 0 0.3 0 0 0 1 260 400 50"/>
	</resource>
</resources>
