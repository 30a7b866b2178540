<?xml version="1.0" encoding="UTF-8"?>
<!-- "statue": a stone idol in a niche before a pair of bronze doors. Its
     five feathers lie folded, its head is bowed, its arms hang. Raised in
     the right order (the feathers, then the head, then the arms: each
     part's "<part>_hit1") the doors behind it open ("open_doors"); a part's
     "<part>_hit2" lowers it again. Every part hangs under a placed object
     so its motion turns it about its own pivot; a part's "local" is its
     rest pose, the first key of its motion. The generator reads this file
     for the pivots, the motions and the solution input. -->
<resources>
	<resource name="statue" type="scene_resource">
		<geometry name="niche" model="statue_niche" local="1 0 0 0 1 0 0 0 1 114 138 30"/>

		<!-- The doors fold open towards the sides of the doorway. -->
		<object name="left_hinge" local="1 0 0 0 1 0 0 0 1 312 170 25">
			<geometry name="door_left" model="statue_door_left" motion="statue_door_left">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="open_doors" first="0" last="1" length="1"/>
			</geometry>
		</object>
		<object name="right_hinge" local="1 0 0 0 1 0 0 0 1 712 170 25">
			<geometry name="door_right" model="statue_door_right" motion="statue_door_right">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="open_doors" first="0" last="1" length="1"/>
			</geometry>
		</object>

		<!-- The idol on its pedestal; every part it can move is below it. -->
		<geometry name="body" model="statue_body" local="1 0 0 0 1 0 0 0 1 512 150 10">
			<object name="feather_1" local="1 0 0 0 1 0 0 0 1 -40 440 -2">
				<geometry name="1_pero" model="statue_feather" motion="statue_feather_1" local="0.7660 0.6428 0 -0.2571 0.3064 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="1_pero_hit1" first="0" last="1" length="0.5"/>
					<add_motion name="1_pero_hit2" first="1" last="2" length="0.5"/>
				</geometry>
			</object>
			<object name="feather_2" local="1 0 0 0 1 0 0 0 1 -20 440 -2">
				<geometry name="2_pero" model="statue_feather" motion="statue_feather_2" local="0.9397 0.3420 0 -0.1368 0.3759 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="2_pero_hit1" first="0" last="1" length="0.5"/>
					<add_motion name="2_pero_hit2" first="1" last="2" length="0.5"/>
				</geometry>
			</object>
			<object name="feather_3" local="1 0 0 0 1 0 0 0 1 0 440 -2">
				<geometry name="3_pero" model="statue_feather" motion="statue_feather_3" local="1 0 0 0 0.4 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="3_pero_hit1" first="0" last="1" length="0.5"/>
					<add_motion name="3_pero_hit2" first="1" last="2" length="0.5"/>
				</geometry>
			</object>
			<object name="feather_4" local="1 0 0 0 1 0 0 0 1 20 440 -2">
				<geometry name="4_pero" model="statue_feather" motion="statue_feather_4" local="0.9397 -0.3420 0 0.1368 0.3759 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="4_pero_hit1" first="0" last="1" length="0.5"/>
					<add_motion name="4_pero_hit2" first="1" last="2" length="0.5"/>
				</geometry>
			</object>
			<object name="feather_5" local="1 0 0 0 1 0 0 0 1 40 440 -2">
				<geometry name="5_pero" model="statue_feather" motion="statue_feather_5" local="0.7660 -0.6428 0 0.2571 0.3064 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="5_pero_hit1" first="0" last="1" length="0.5"/>
					<add_motion name="5_pero_hit2" first="1" last="2" length="0.5"/>
				</geometry>
			</object>
			<object name="neck" local="1 0 0 0 1 0 0 0 1 0 320 -1">
				<geometry name="head" model="statue_head" motion="statue_head" local="0.9272 -0.3746 0 0.3746 0.9272 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="head_hit1" first="0" last="1" length="0.6"/>
					<add_motion name="head_hit2" first="1" last="2" length="0.6"/>
				</geometry>
			</object>
			<object name="left_shoulder" local="1 0 0 0 1 0 0 0 1 -105 300 -1">
				<geometry name="l_arm" model="statue_arm" motion="statue_l_arm" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="l_arm_hit1" first="0" last="1" length="0.6"/>
					<add_motion name="l_arm_hit2" first="1" last="2" length="0.6"/>
				</geometry>
			</object>
			<object name="right_shoulder" local="1 0 0 0 1 0 0 0 1 105 300 -1">
				<geometry name="r_arm" model="statue_arm" motion="statue_r_arm" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="start" first="0" last="0" length="0"/>
					<add_motion name="r_arm_hit1" first="0" last="1" length="0.6"/>
					<add_motion name="r_arm_hit2" first="1" last="2" length="0.6"/>
				</geometry>
			</object>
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
