<?xml version="1.0" encoding="UTF-8"?>
<!-- "code_enter2": the library's reading-case lock, a small brass window
     ("okno", the area in which clicks belong to the lock) with three number
     wheels "vall_1".."vall_3" turned a step by each click ("hit1".."hit10"),
     set in the case's walnut lid inside the puzzles' frame; a press outside
     the window closes the lock. The clue is the Roman numbers the archive
     terminal prints. Positions are in the 1024 x 768 screen, y upwards; a
     wheel's place is its centre. -->
<resources>
	<resource name="code_enter2" type="scene_resource">
		<geometry name="background" model="code_enter2_lid" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="okno" model="code_enter2_window" local="1 0 0 0 1 0 0 0 1 322 254 10"/>
		<geometry name="vall_1" model="code_enter2_wheel" motion="code_enter2_turns_1" local="1 0 0 0 1 0 0 0 1 412 404 0">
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
		<geometry name="vall_2" model="code_enter2_wheel" motion="code_enter2_turns_2" local="1 0 0 0 1 0 0 0 1 512 404 0">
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
		<geometry name="vall_3" model="code_enter2_wheel" motion="code_enter2_turns_3" local="1 0 0 0 1 0 0 0 1 612 404 0">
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
