<?xml version="1.0" encoding="UTF-8"?>
<!-- "phone": an old cordless telephone lying on a desk. Each key
     "button_<key>" is drawn up; while it is held the game hides it and the
     pressed look "down_<key>" underneath shows. The keys: the digits 0 to 9,
     the soft keys "lt" and "rt", the arrows "t" and "b", "talk", "end", and
     "*" ("lb") and "#" ("rb"). Nothing here is a solution: the telephone
     only closes. The generator draws each key's looks from this file and
     writes the input that dials 555, holds "talk" and closes the game.
     Positions are in the 1024 x 768 screen, y upwards (a key's place is its
     lower left corner; keys are 60 x 40). -->
<resources>
	<resource name="phone" type="scene_resource">
		<geometry name="background" model="phone_desk" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="body" model="phone_body" local="1 0 0 0 1 0 0 0 1 362 190 10"/>
		<geometry name="down_lt" model="phone_key_lt_down" local="1 0 0 0 1 0 0 0 1 412 528 2"/>
		<geometry name="down_t" model="phone_key_t_down" local="1 0 0 0 1 0 0 0 1 482 536 2"/>
		<geometry name="down_rt" model="phone_key_rt_down" local="1 0 0 0 1 0 0 0 1 552 528 2"/>
		<geometry name="down_talk" model="phone_key_talk_down" local="1 0 0 0 1 0 0 0 1 412 480 2"/>
		<geometry name="down_b" model="phone_key_b_down" local="1 0 0 0 1 0 0 0 1 482 472 2"/>
		<geometry name="down_end" model="phone_key_end_down" local="1 0 0 0 1 0 0 0 1 552 480 2"/>
		<geometry name="down_1" model="phone_key_1_down" local="1 0 0 0 1 0 0 0 1 412 420 2"/>
		<geometry name="down_2" model="phone_key_2_down" local="1 0 0 0 1 0 0 0 1 482 420 2"/>
		<geometry name="down_3" model="phone_key_3_down" local="1 0 0 0 1 0 0 0 1 552 420 2"/>
		<geometry name="down_4" model="phone_key_4_down" local="1 0 0 0 1 0 0 0 1 412 370 2"/>
		<geometry name="down_5" model="phone_key_5_down" local="1 0 0 0 1 0 0 0 1 482 370 2"/>
		<geometry name="down_6" model="phone_key_6_down" local="1 0 0 0 1 0 0 0 1 552 370 2"/>
		<geometry name="down_7" model="phone_key_7_down" local="1 0 0 0 1 0 0 0 1 412 320 2"/>
		<geometry name="down_8" model="phone_key_8_down" local="1 0 0 0 1 0 0 0 1 482 320 2"/>
		<geometry name="down_9" model="phone_key_9_down" local="1 0 0 0 1 0 0 0 1 552 320 2"/>
		<geometry name="down_lb" model="phone_key_lb_down" local="1 0 0 0 1 0 0 0 1 412 270 2"/>
		<geometry name="down_0" model="phone_key_0_down" local="1 0 0 0 1 0 0 0 1 482 270 2"/>
		<geometry name="down_rb" model="phone_key_rb_down" local="1 0 0 0 1 0 0 0 1 552 270 2"/>
		<geometry name="button_lt" model="phone_key_lt" local="1 0 0 0 1 0 0 0 1 412 528 0"/>
		<geometry name="button_t" model="phone_key_t" local="1 0 0 0 1 0 0 0 1 482 536 0"/>
		<geometry name="button_rt" model="phone_key_rt" local="1 0 0 0 1 0 0 0 1 552 528 0"/>
		<geometry name="button_talk" model="phone_key_talk" local="1 0 0 0 1 0 0 0 1 412 480 0"/>
		<geometry name="button_b" model="phone_key_b" local="1 0 0 0 1 0 0 0 1 482 472 0"/>
		<geometry name="button_end" model="phone_key_end" local="1 0 0 0 1 0 0 0 1 552 480 0"/>
		<geometry name="button_1" model="phone_key_1" local="1 0 0 0 1 0 0 0 1 412 420 0"/>
		<geometry name="button_2" model="phone_key_2" local="1 0 0 0 1 0 0 0 1 482 420 0"/>
		<geometry name="button_3" model="phone_key_3" local="1 0 0 0 1 0 0 0 1 552 420 0"/>
		<geometry name="button_4" model="phone_key_4" local="1 0 0 0 1 0 0 0 1 412 370 0"/>
		<geometry name="button_5" model="phone_key_5" local="1 0 0 0 1 0 0 0 1 482 370 0"/>
		<geometry name="button_6" model="phone_key_6" local="1 0 0 0 1 0 0 0 1 552 370 0"/>
		<geometry name="button_7" model="phone_key_7" local="1 0 0 0 1 0 0 0 1 412 320 0"/>
		<geometry name="button_8" model="phone_key_8" local="1 0 0 0 1 0 0 0 1 482 320 0"/>
		<geometry name="button_9" model="phone_key_9" local="1 0 0 0 1 0 0 0 1 552 320 0"/>
		<geometry name="button_lb" model="phone_key_lb" local="1 0 0 0 1 0 0 0 1 412 270 0"/>
		<geometry name="button_0" model="phone_key_0" local="1 0 0 0 1 0 0 0 1 482 270 0"/>
		<geometry name="button_rb" model="phone_key_rb" local="1 0 0 0 1 0 0 0 1 552 270 0"/>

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
