<?xml version="1.0" encoding="UTF-8"?>
<!-- "glass": a round window of leaded glass in nine rings, broken one after
     the other from the outside in: ring 1 is the outermost, ring 9 the disc
     in the middle. Every pane is a direct child of the game whose property
     "ring" is its ring's number; a ring is several panes. Clicking the ring
     whose turn it is plays "brake<ring>" on its panes: they drop and fade
     ("glass_shatter"), and "start" puts them back when the game opens.
     The panes' shapes are computed by the generator around the window's
     middle, 398 x 282 from the background's corner (its place here); it
     draws the lead and the night sky behind them and writes the solution
     input. Positions are in the 1024 x 768 screen, y upwards. -->
<resources>
	<resource name="glass" type="scene_resource">
		<geometry name="background" model="glass_wall" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="pane_1_1" model="glass_pane_1_1" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_1_2" model="glass_pane_1_2" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_1_3" model="glass_pane_1_3" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_1_4" model="glass_pane_1_4" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_1_5" model="glass_pane_1_5" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_1_6" model="glass_pane_1_6" motion="glass_shatter" ring="1">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake1" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_1" model="glass_pane_2_1" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_2" model="glass_pane_2_2" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_3" model="glass_pane_2_3" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_4" model="glass_pane_2_4" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_5" model="glass_pane_2_5" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_2_6" model="glass_pane_2_6" motion="glass_shatter" ring="2">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake2" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_1" model="glass_pane_3_1" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_2" model="glass_pane_3_2" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_3" model="glass_pane_3_3" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_4" model="glass_pane_3_4" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_5" model="glass_pane_3_5" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_3_6" model="glass_pane_3_6" motion="glass_shatter" ring="3">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake3" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_1" model="glass_pane_4_1" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_2" model="glass_pane_4_2" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_3" model="glass_pane_4_3" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_4" model="glass_pane_4_4" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_5" model="glass_pane_4_5" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_4_6" model="glass_pane_4_6" motion="glass_shatter" ring="4">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake4" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_1" model="glass_pane_5_1" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_2" model="glass_pane_5_2" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_3" model="glass_pane_5_3" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_4" model="glass_pane_5_4" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_5" model="glass_pane_5_5" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_5_6" model="glass_pane_5_6" motion="glass_shatter" ring="5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake5" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_6_1" model="glass_pane_6_1" motion="glass_shatter" ring="6">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake6" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_6_2" model="glass_pane_6_2" motion="glass_shatter" ring="6">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake6" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_6_3" model="glass_pane_6_3" motion="glass_shatter" ring="6">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake6" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_6_4" model="glass_pane_6_4" motion="glass_shatter" ring="6">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake6" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_7_1" model="glass_pane_7_1" motion="glass_shatter" ring="7">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake7" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_7_2" model="glass_pane_7_2" motion="glass_shatter" ring="7">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake7" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_7_3" model="glass_pane_7_3" motion="glass_shatter" ring="7">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake7" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_7_4" model="glass_pane_7_4" motion="glass_shatter" ring="7">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake7" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_8_1" model="glass_pane_8_1" motion="glass_shatter" ring="8">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake8" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_8_2" model="glass_pane_8_2" motion="glass_shatter" ring="8">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake8" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_8_3" model="glass_pane_8_3" motion="glass_shatter" ring="8">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake8" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_8_4" model="glass_pane_8_4" motion="glass_shatter" ring="8">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake8" first="0" last="1" length="0.6"/>
		</geometry>
		<geometry name="pane_9_1" model="glass_pane_9_1" motion="glass_shatter" ring="9">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="brake9" first="0" last="1" length="0.6"/>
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
