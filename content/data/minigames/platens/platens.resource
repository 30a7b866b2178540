<?xml version="1.0" encoding="UTF-8"?>
<!-- "platens": six musical rollers on a walnut music box and two rows of
     five lamps above them (green for each melody repeated, red for the
     errors). "wal1" makes a roller jump in its slot as it sounds, "fadeon"
     lights a lamp, "start" puts the lamp out when the game opens; their
     pictures are drawn in place by the generator,
     around the background's corner: roller n's middle at x 101 + 118 (n - 1),
     y 242 from it; lamp n at x 198 + 100 (n - 1), y 502 (green) and 452
     (red). Positions are in the 1024 x 768 screen, y upwards. -->
<resources>
	<resource name="platens" type="scene_resource">
		<geometry name="background" model="platens_box" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="walik_1" model="platens_roller_1" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="walik_2" model="platens_roller_2" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="walik_3" model="platens_roller_3" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="walik_4" model="platens_roller_4" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="walik_5" model="platens_roller_5" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="walik_6" model="platens_roller_6" motion="platens_dim" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="wal1" first="0" last="2" length="0.5"/>
		</geometry>
		<geometry name="lamp_green_1" model="platens_lamp_green_1" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_green_2" model="platens_lamp_green_2" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_green_3" model="platens_lamp_green_3" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_green_4" model="platens_lamp_green_4" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_green_5" model="platens_lamp_green_5" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_red_1" model="platens_lamp_red_1" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_red_2" model="platens_lamp_red_2" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_red_3" model="platens_lamp_red_3" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_red_4" model="platens_lamp_red_4" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
		</geometry>
		<geometry name="lamp_red_5" model="platens_lamp_red_5" motion="platens_glow" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fadeon" first="0" last="1" length="0.5"/>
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
