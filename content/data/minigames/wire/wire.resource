<?xml version="1.0" encoding="UTF-8"?>
<!-- "wire": a junction box with three live wires and a pair of cutters.
     Each click, wherever it lands, sends the cutters to the next wire still
     whole, top to bottom ("hit1".."hit3" for wires 1 to 3); half way the
     wire snaps and both halves droop from their terminals
     ("break1".."break3"). The wires' colours, top to bottom, are
     the engine room's close-up's. Positions are in the 1024 x 768 screen, y upwards;
     "local" is the matrix row by row (x axis, y axis, z axis, translation).
     The generator reads this file: it draws the terminals where the wires
     start and end, sends the cutters from where they rest to the middle of
     each wire, and writes the solution input from the same places.

     Every puzzle has the same "border": the frame (its box is the area in
     which clicks belong to the puzzle), "close", "skip" with the bar that
     fills before skipping is allowed, and the "description". -->
<resources>
	<resource name="wire" type="scene_resource">
		<geometry name="background" model="wire_box" local="1 0 0 0 1 0 0 0 1 114 138 20"/>

		<object name="wire_1_left" local="1 0 0 0 1 0 0 0 1 250 560 10">
			<geometry name="half" model="wire_red_left" motion="wire_droop_left">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break1" first="0" last="1" length="0.5"/>
			</geometry>
		</object>
		<object name="wire_1_right" local="1 0 0 0 1 0 0 0 1 774 560 10">
			<geometry name="half" model="wire_red_right" motion="wire_droop_right">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break1" first="0" last="1" length="0.5"/>
			</geometry>
		</object>
		<object name="wire_2_left" local="1 0 0 0 1 0 0 0 1 250 440 10">
			<geometry name="half" model="wire_blue_left" motion="wire_droop_left">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break2" first="0" last="1" length="0.5"/>
			</geometry>
		</object>
		<object name="wire_2_right" local="1 0 0 0 1 0 0 0 1 774 440 10">
			<geometry name="half" model="wire_blue_right" motion="wire_droop_right">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break2" first="0" last="1" length="0.5"/>
			</geometry>
		</object>
		<object name="wire_3_left" local="1 0 0 0 1 0 0 0 1 250 320 10">
			<geometry name="half" model="wire_yellow_left" motion="wire_droop_left">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break3" first="0" last="1" length="0.5"/>
			</geometry>
		</object>
		<object name="wire_3_right" local="1 0 0 0 1 0 0 0 1 774 320 10">
			<geometry name="half" model="wire_yellow_right" motion="wire_droop_right">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="break3" first="0" last="1" length="0.5"/>
			</geometry>
		</object>

		<!-- The cutters' jaws meet at the model's origin; they rest below the
		     wires, clear of them all, until a click sends them to the next. -->
		<geometry name="cutter" model="wire_cutter" motion="wire_cutter_strokes" local="1 0 0 0 1 0 0 0 1 730 220 0">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="hit1" first="0" last="2" length="0.8"/>
			<add_motion name="hit2" first="2" last="4" length="0.8"/>
			<add_motion name="hit3" first="4" last="6" length="0.8"/>
		</geometry>

		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 766 604 -1"/>
			<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 696 26 -1"/>
			<object name="skip_fill" local="1 0 0 0 1 0 0 0 1 702 20 -1">
				<geometry name="bar" model="minigame_fill" motion="minigame_fill_grow">
					<add_motion name="fill" first="0" last="1" length="4"/>
					<add_motion name="complete" first="1" last="2" length="0"/>
				</geometry>
			</object>
			<text name="description" model="minigame_description_area" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
		</geometry>
	</resource>
</resources>
