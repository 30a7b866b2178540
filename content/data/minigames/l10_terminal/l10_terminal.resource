<?xml version="1.0" encoding="UTF-8"?>
<!-- "l10_terminal": the music room's organ console, a row of latching keys
     "button_0".."button_9" with "button_in" and "button_number". A key down
     is hidden over its pressed look "down_<k>"; at most the two last pressed
     stay down. The brass label names the two to hold. Positions are in the
     1024 x 768 screen, y upwards (a key's place is its lower left corner;
     keys are 56 x 56). -->
<resources>
	<resource name="l10_terminal" type="scene_resource">
		<geometry name="background" model="l10_terminal_console" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="down_0" model="l10_terminal_key_0_down" local="1 0 0 0 1 0 0 0 1 150 330 2"/>
		<geometry name="down_1" model="l10_terminal_key_1_down" local="1 0 0 0 1 0 0 0 1 212 330 2"/>
		<geometry name="down_2" model="l10_terminal_key_2_down" local="1 0 0 0 1 0 0 0 1 274 330 2"/>
		<geometry name="down_3" model="l10_terminal_key_3_down" local="1 0 0 0 1 0 0 0 1 336 330 2"/>
		<geometry name="down_4" model="l10_terminal_key_4_down" local="1 0 0 0 1 0 0 0 1 398 330 2"/>
		<geometry name="down_5" model="l10_terminal_key_5_down" local="1 0 0 0 1 0 0 0 1 460 330 2"/>
		<geometry name="down_6" model="l10_terminal_key_6_down" local="1 0 0 0 1 0 0 0 1 522 330 2"/>
		<geometry name="down_7" model="l10_terminal_key_7_down" local="1 0 0 0 1 0 0 0 1 584 330 2"/>
		<geometry name="down_8" model="l10_terminal_key_8_down" local="1 0 0 0 1 0 0 0 1 646 330 2"/>
		<geometry name="down_9" model="l10_terminal_key_9_down" local="1 0 0 0 1 0 0 0 1 708 330 2"/>
		<geometry name="down_in" model="l10_terminal_key_in_down" local="1 0 0 0 1 0 0 0 1 770 330 2"/>
		<geometry name="down_number" model="l10_terminal_key_number_down" local="1 0 0 0 1 0 0 0 1 832 330 2"/>
		<geometry name="button_0" model="l10_terminal_key_0" local="1 0 0 0 1 0 0 0 1 150 330 0"/>
		<geometry name="button_1" model="l10_terminal_key_1" local="1 0 0 0 1 0 0 0 1 212 330 0"/>
		<geometry name="button_2" model="l10_terminal_key_2" local="1 0 0 0 1 0 0 0 1 274 330 0"/>
		<geometry name="button_3" model="l10_terminal_key_3" local="1 0 0 0 1 0 0 0 1 336 330 0"/>
		<geometry name="button_4" model="l10_terminal_key_4" local="1 0 0 0 1 0 0 0 1 398 330 0"/>
		<geometry name="button_5" model="l10_terminal_key_5" local="1 0 0 0 1 0 0 0 1 460 330 0"/>
		<geometry name="button_6" model="l10_terminal_key_6" local="1 0 0 0 1 0 0 0 1 522 330 0"/>
		<geometry name="button_7" model="l10_terminal_key_7" local="1 0 0 0 1 0 0 0 1 584 330 0"/>
		<geometry name="button_8" model="l10_terminal_key_8" local="1 0 0 0 1 0 0 0 1 646 330 0"/>
		<geometry name="button_9" model="l10_terminal_key_9" local="1 0 0 0 1 0 0 0 1 708 330 0"/>
		<geometry name="button_in" model="l10_terminal_key_in" local="1 0 0 0 1 0 0 0 1 770 330 0"/>
		<geometry name="button_number" model="l10_terminal_key_number" local="1 0 0 0 1 0 0 0 1 832 330 0"/>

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
