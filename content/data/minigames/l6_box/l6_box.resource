<?xml version="1.0" encoding="UTF-8"?>
<!-- "l6_box": the workshop's tool box, locked by a number pad. Each key
     "button_<k>" (the digits, "p" and "on") is drawn up; while it is held
     the game hides it and its pressed look "down_<k>" underneath shows. The
     four display cells "code1".."code4" show the digits typed. The code is
     pencilled on the lid. Positions are in the 1024 x 768 screen, y
     upwards (a key's place is its lower left corner; keys are 70 x 50; a
     cell is 48 x 64). -->
<resources>
	<resource name="l6_box" type="scene_resource">
		<geometry name="background" model="l6_box_lid" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="pad" model="l6_box_pad" local="1 0 0 0 1 0 0 0 1 402 210 10"/>
		<geometry name="down_1" model="l6_box_key_1_down" local="1 0 0 0 1 0 0 0 1 427 450 2"/>
		<geometry name="down_2" model="l6_box_key_2_down" local="1 0 0 0 1 0 0 0 1 502 450 2"/>
		<geometry name="down_3" model="l6_box_key_3_down" local="1 0 0 0 1 0 0 0 1 577 450 2"/>
		<geometry name="down_4" model="l6_box_key_4_down" local="1 0 0 0 1 0 0 0 1 427 390 2"/>
		<geometry name="down_5" model="l6_box_key_5_down" local="1 0 0 0 1 0 0 0 1 502 390 2"/>
		<geometry name="down_6" model="l6_box_key_6_down" local="1 0 0 0 1 0 0 0 1 577 390 2"/>
		<geometry name="down_7" model="l6_box_key_7_down" local="1 0 0 0 1 0 0 0 1 427 330 2"/>
		<geometry name="down_8" model="l6_box_key_8_down" local="1 0 0 0 1 0 0 0 1 502 330 2"/>
		<geometry name="down_9" model="l6_box_key_9_down" local="1 0 0 0 1 0 0 0 1 577 330 2"/>
		<geometry name="down_p" model="l6_box_key_p_down" local="1 0 0 0 1 0 0 0 1 427 270 2"/>
		<geometry name="down_0" model="l6_box_key_0_down" local="1 0 0 0 1 0 0 0 1 502 270 2"/>
		<geometry name="down_on" model="l6_box_key_on_down" local="1 0 0 0 1 0 0 0 1 577 270 2"/>
		<geometry name="button_1" model="l6_box_key_1" local="1 0 0 0 1 0 0 0 1 427 450 0"/>
		<geometry name="button_2" model="l6_box_key_2" local="1 0 0 0 1 0 0 0 1 502 450 0"/>
		<geometry name="button_3" model="l6_box_key_3" local="1 0 0 0 1 0 0 0 1 577 450 0"/>
		<geometry name="button_4" model="l6_box_key_4" local="1 0 0 0 1 0 0 0 1 427 390 0"/>
		<geometry name="button_5" model="l6_box_key_5" local="1 0 0 0 1 0 0 0 1 502 390 0"/>
		<geometry name="button_6" model="l6_box_key_6" local="1 0 0 0 1 0 0 0 1 577 390 0"/>
		<geometry name="button_7" model="l6_box_key_7" local="1 0 0 0 1 0 0 0 1 427 330 0"/>
		<geometry name="button_8" model="l6_box_key_8" local="1 0 0 0 1 0 0 0 1 502 330 0"/>
		<geometry name="button_9" model="l6_box_key_9" local="1 0 0 0 1 0 0 0 1 577 330 0"/>
		<geometry name="button_p" model="l6_box_key_p" local="1 0 0 0 1 0 0 0 1 427 270 0"/>
		<geometry name="button_0" model="l6_box_key_0" local="1 0 0 0 1 0 0 0 1 502 270 0"/>
		<geometry name="button_on" model="l6_box_key_on" local="1 0 0 0 1 0 0 0 1 577 270 0"/>
		<text name="code1" model="l6_box_cell_area" font_id="7" alignment="cc" local="1 0 0 0 1 0 0 0 1 432 540 -2"/>
		<text name="code2" model="l6_box_cell_area" font_id="7" alignment="cc" local="1 0 0 0 1 0 0 0 1 484 540 -2"/>
		<text name="code3" model="l6_box_cell_area" font_id="7" alignment="cc" local="1 0 0 0 1 0 0 0 1 536 540 -2"/>
		<text name="code4" model="l6_box_cell_area" font_id="7" alignment="cc" local="1 0 0 0 1 0 0 0 1 588 540 -2"/>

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
