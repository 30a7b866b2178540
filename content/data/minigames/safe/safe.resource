<?xml version="1.0" encoding="UTF-8"?>
<!-- "safe": the library safe's combination dial. The "handle" is the dial
     itself, turned ("rotate": one full turn clockwise over the clip) by
     circling the pointer about its centre while it is held; eight symbols
     stand round it, and each "symbol_<k>_active" lights ("light") when it
     is set in its turn. The combination is drawn on the slip tucked into
     the door. Positions are in the 1024 x 768 screen, y upwards; the
     dial's place is its centre, a symbol's its lower left corner (lamps are 64 x 64): each stands on a
     ring round the dial where the dial's pointer reads it. -->
<resources>
	<resource name="safe" type="scene_resource">
		<geometry name="background" model="safe_door" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="symbol_1_active" model="safe_symbol_1" local="1 0 0 0 1 0 0 0 1 479 558 4"/>
		<geometry name="symbol_2_active" model="safe_symbol_2" local="1 0 0 0 1 0 0 0 1 605 511 4"/>
		<geometry name="symbol_3_active" model="safe_symbol_3" local="1 0 0 0 1 0 0 0 1 669 385 4"/>
		<geometry name="symbol_4_active" model="safe_symbol_4" local="1 0 0 0 1 0 0 0 1 635 258 4"/>
		<geometry name="symbol_5_active" model="safe_symbol_5" local="1 0 0 0 1 0 0 0 1 485 178 4"/>
		<geometry name="symbol_6_active" model="safe_symbol_6" local="1 0 0 0 1 0 0 0 1 328 254 4"/>
		<geometry name="symbol_7_active" model="safe_symbol_7" local="1 0 0 0 1 0 0 0 1 291 383 4"/>
		<geometry name="symbol_8_active" model="safe_symbol_8" local="1 0 0 0 1 0 0 0 1 353 509 4"/>
		<geometry name="handle" model="safe_dial" motion="safe_dial_turn" local="1 0 0 0 1 0 0 0 1 512 400 0">
			<add_motion name="rotate" first="0" last="8" length="1"/>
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
