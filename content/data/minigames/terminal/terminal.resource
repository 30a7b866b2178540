<?xml version="1.0" encoding="UTF-8"?>
<!-- "terminal": the library's archive box, ten digit buttons
     "button0".."button9" and a six-cell display "code0".."code5". A wrong
     code flashes the red lamp ("mistake"); the right one lights the green
     lamp and slides the archive's bolt open ("correct"). The code is on the
     index card beside it. Positions are in the 1024 x 768 screen, y upwards
     (a button's place is its lower left corner; buttons are 64 x 64; a
     cell is 32 x 48). -->
<resources>
	<resource name="terminal" type="scene_resource">
		<geometry name="background" model="terminal_case" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<button name="button1" model="terminal_key_1" local="1 0 0 0 1 0 0 0 1 432 420 0"/>
		<button name="button2" model="terminal_key_2" local="1 0 0 0 1 0 0 0 1 502 420 0"/>
		<button name="button3" model="terminal_key_3" local="1 0 0 0 1 0 0 0 1 572 420 0"/>
		<button name="button4" model="terminal_key_4" local="1 0 0 0 1 0 0 0 1 432 354 0"/>
		<button name="button5" model="terminal_key_5" local="1 0 0 0 1 0 0 0 1 502 354 0"/>
		<button name="button6" model="terminal_key_6" local="1 0 0 0 1 0 0 0 1 572 354 0"/>
		<button name="button7" model="terminal_key_7" local="1 0 0 0 1 0 0 0 1 432 288 0"/>
		<button name="button8" model="terminal_key_8" local="1 0 0 0 1 0 0 0 1 502 288 0"/>
		<button name="button9" model="terminal_key_9" local="1 0 0 0 1 0 0 0 1 572 288 0"/>
		<button name="button0" model="terminal_key_0" local="1 0 0 0 1 0 0 0 1 502 222 0"/>
		<text name="code0" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 407 588 -2"/>
		<text name="code1" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 443 588 -2"/>
		<text name="code2" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 479 588 -2"/>
		<text name="code3" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 515 588 -2"/>
		<text name="code4" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 551 588 -2"/>
		<text name="code5" model="terminal_cell_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 587 588 -2"/>
		<object name="red_lamp" local="1 0 0 0 1 0 0 0 1 680 560 4">
			<geometry name="glow" model="terminal_lamp_red" motion="terminal_flash">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="mistake" first="0" last="4" length="1.2"/>
			</geometry>
		</object>
		<object name="green_lamp" local="1 0 0 0 1 0 0 0 1 680 500 4">
			<geometry name="glow" model="terminal_lamp_green" motion="terminal_light">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="correct" first="0" last="1" length="1.0"/>
			</geometry>
		</object>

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
