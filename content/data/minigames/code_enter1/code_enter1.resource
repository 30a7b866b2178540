<?xml version="1.0" encoding="UTF-8"?>
<!-- "code_enter1": the strongbox under the workshop's bench, a steel plate
     ("square", the area in which clicks belong to the lock) with three
     number wheels "vall_1".."vall_3". Each click turns a wheel a step
     ("hit1".."hit10": the number clicked to comes to the top, under the
     plate's pointer). The clue is the note pinned beside it. Positions are
     in the 1024 x 768 screen, y upwards; a wheel's place is its centre, and
     its motion keeps it there while it turns. The generator draws the
     plate and the wheels, writes each wheel's turns from its place and the
     solution input from the same places. -->
<resources>
	<resource name="code_enter1" type="scene_resource">
		<geometry name="background" model="code_enter1_wall" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="square" model="code_enter1_plate" local="1 0 0 0 1 0 0 0 1 292 254 10"/>
		<geometry name="vall_1" model="code_enter1_wheel" motion="code_enter1_turns_1" local="1 0 0 0 1 0 0 0 1 392 384 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
			<add_motion name="hit7" first="6" last="7" length="0.25"/>
			<add_motion name="hit8" first="7" last="8" length="0.25"/>
			<add_motion name="hit9" first="8" last="9" length="0.25"/>
			<add_motion name="hit10" first="9" last="10" length="0.25"/>
		</geometry>
		<geometry name="vall_2" model="code_enter1_wheel" motion="code_enter1_turns_2" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
			<add_motion name="hit7" first="6" last="7" length="0.25"/>
			<add_motion name="hit8" first="7" last="8" length="0.25"/>
			<add_motion name="hit9" first="8" last="9" length="0.25"/>
			<add_motion name="hit10" first="9" last="10" length="0.25"/>
		</geometry>
		<geometry name="vall_3" model="code_enter1_wheel" motion="code_enter1_turns_3" local="1 0 0 0 1 0 0 0 1 632 384 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
			<add_motion name="hit7" first="6" last="7" length="0.25"/>
			<add_motion name="hit8" first="7" last="8" length="0.25"/>
			<add_motion name="hit9" first="8" last="9" length="0.25"/>
			<add_motion name="hit10" first="9" last="10" length="0.25"/>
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
