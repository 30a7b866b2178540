<?xml version="1.0" encoding="UTF-8"?>
<!-- "tube": a silver flute on green velvet with five valves. Each valve is
     two pictures at one place: "kapan_off_<n>" (up, clickable, in front) and
     "kapan_on_<n>" (pressed), faded by "klapan_<n>_off_fade*" and
     "klapan_<n>_on_fade*". The plaque above shows the progress: stage
     "open_<s>" has s - 1 notes lit, faded by "open_<s>_on" and "open_<s>_off".
     A key hides behind the flute's end and slides out with "key". Every
     piece has its pivot at its middle. Positions are in the 1024 x 768
     screen, y upwards. -->
<resources>
	<resource name="tube" type="scene_resource">
		<geometry name="background" model="tube_velvet" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<object name="key_slot" local="1 0 0 0 1 0 0 0 1 760 420 12">
			<geometry name="key" model="tube_key" motion="tube_key_slide">
				<add_motion name="key" first="0" last="1" length="1"/>
			</geometry>
		</object>
		<geometry name="flute" model="tube_flute" local="1 0 0 0 1 0 0 0 1 475 420 10"/>
		<geometry name="open_1" model="tube_stage_1" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_1_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_1_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="open_2" model="tube_stage_2" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_2_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_2_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="open_3" model="tube_stage_3" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_3_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_3_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="open_4" model="tube_stage_4" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_4_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_4_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="open_5" model="tube_stage_5" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_5_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_5_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="open_6" model="tube_stage_6" motion="form_fade" local="1 0 0 0 1 0 0 0 1 512 610 10">
			<add_motion name="open_6_on" first="0" last="1" length="0.3"/>
			<add_motion name="open_6_off" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_on_1" model="tube_valve_down" motion="form_fade" local="1 0 0 0 1 0 0 0 1 250 420 6">
			<add_motion name="klapan_1_on_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_1_on_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_off_1" model="tube_valve_up" motion="form_fade" local="1 0 0 0 1 0 0 0 1 250 420 5">
			<add_motion name="klapan_1_off_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_1_off_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_on_2" model="tube_valve_down" motion="form_fade" local="1 0 0 0 1 0 0 0 1 350 420 6">
			<add_motion name="klapan_2_on_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_2_on_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_off_2" model="tube_valve_up" motion="form_fade" local="1 0 0 0 1 0 0 0 1 350 420 5">
			<add_motion name="klapan_2_off_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_2_off_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_on_3" model="tube_valve_down" motion="form_fade" local="1 0 0 0 1 0 0 0 1 450 420 6">
			<add_motion name="klapan_3_on_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_3_on_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_off_3" model="tube_valve_up" motion="form_fade" local="1 0 0 0 1 0 0 0 1 450 420 5">
			<add_motion name="klapan_3_off_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_3_off_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_on_4" model="tube_valve_down" motion="form_fade" local="1 0 0 0 1 0 0 0 1 550 420 6">
			<add_motion name="klapan_4_on_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_4_on_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_off_4" model="tube_valve_up" motion="form_fade" local="1 0 0 0 1 0 0 0 1 550 420 5">
			<add_motion name="klapan_4_off_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_4_off_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_on_5" model="tube_valve_down" motion="form_fade" local="1 0 0 0 1 0 0 0 1 650 420 6">
			<add_motion name="klapan_5_on_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_5_on_fadeout" first="2" last="3" length="0.3"/>
		</geometry>
		<geometry name="kapan_off_5" model="tube_valve_up" motion="form_fade" local="1 0 0 0 1 0 0 0 1 650 420 5">
			<add_motion name="klapan_5_off_fadein" first="0" last="1" length="0.3"/>
			<add_motion name="klapan_5_off_fadeout" first="2" last="3" length="0.3"/>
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
