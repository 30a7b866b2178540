<?xml version="1.0" encoding="UTF-8"?>
<!-- "fingers": a glass plate dusted for prints. Four prints lifted on cards
     ("finger_d1".."finger_d4") lie along the foot of the bench; each belongs
     on its red outline on the plate ("red_1".."red_4", the same number). A
     print put on its outline shows there ("fadeon": the lifted print fades
     in over the red mark). Positions are in the 1024 x 768 screen, y
     upwards; the generator draws the whorls of each print, the same whorls
     on its outline, and writes the solution input from these places. -->
<resources>
	<resource name="fingers" type="scene_resource">
		<geometry name="background" model="fingers_bench" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="plate" model="fingers_plate" local="1 0 0 0 1 0 0 0 1 230 300 25"/>
		<geometry name="red_1" model="fingers_mark" local="1 0 0 0 1 0 0 0 1 330 520 20">
			<geometry name="print" model="fingers_print_1" motion="fingers_fadeon" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="fadeon" first="0" last="1" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="red_2" model="fingers_mark" local="1 0 0 0 1 0 0 0 1 480 560 20">
			<geometry name="print" model="fingers_print_2" motion="fingers_fadeon" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="fadeon" first="0" last="1" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="red_3" model="fingers_mark" local="1 0 0 0 1 0 0 0 1 640 520 20">
			<geometry name="print" model="fingers_print_3" motion="fingers_fadeon" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="fadeon" first="0" last="1" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="red_4" model="fingers_mark" local="1 0 0 0 1 0 0 0 1 560 380 20">
			<geometry name="print" model="fingers_print_4" motion="fingers_fadeon" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="fadeon" first="0" last="1" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="finger_d1" model="fingers_card_1" local="1 0 0 0 1 0 0 0 1 220 220 5"/>
		<geometry name="finger_d2" model="fingers_card_2" local="1 0 0 0 1 0 0 0 1 380 220 5"/>
		<geometry name="finger_d3" model="fingers_card_3" local="1 0 0 0 1 0 0 0 1 540 220 5"/>
		<geometry name="finger_d4" model="fingers_card_4" local="1 0 0 0 1 0 0 0 1 700 220 5"/>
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
