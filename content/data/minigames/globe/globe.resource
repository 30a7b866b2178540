<?xml version="1.0" encoding="UTF-8"?>
<!-- "globe": a globe seen from above on its stand ("glob_stoika"), on a
     walnut desk. The globe's south half "south_bottom" turns with
     "globroot1" (a whole turn counter-clockwise, looping) and carries its
     north half "sever_top" with the eight figures; "globopen" lifts the north
     half away and shows the keys inside. The ruler "ruller" swings about its
     pivot at the right of the globe with "rule_on" (its tip from the pole
     outwards) and holds the nail at its tip, which bobs with "nail_miss" and
     "nail_hit". Each plaque "table_<name>" shows the figure to prick next,
     faded by "fade_on" and "fade_off". The nail's and the figures' world z
     are alike: a prick is a meeting of their boxes. Positions are in the
     1024 x 768 screen, y upwards. -->
<resources>
	<resource name="globe" type="scene_resource">
		<geometry name="background" model="globe_desk" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="glob_stoika" model="globe_stand" local="1 0 0 0 1 0 0 0 1 420 420 10">
			<geometry name="south_bottom" model="globe_inside" motion="globe_turn" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="globroot1" first="0" last="12" length="1.5"/>
				<geometry name="sever_top" model="globe_top" motion="globe_lift" local="1 0 0 0 1 0 0 0 1 0 0 -1">
					<add_motion name="globopen" first="0" last="1" length="1.5"/>
					<geometry name="withe_house" model="globe_figure_withe_house" local="1 0 0 0 1 0 0 0 1 0 110 -2"/>
					<geometry name="eagle" model="globe_figure_eagle" local="1 0 0 0 1 0 0 0 1 -134 112 -2"/>
					<geometry name="octopus" model="globe_figure_octopus" local="1 0 0 0 1 0 0 0 1 -66 -46 -2"/>
					<geometry name="alifant" model="globe_figure_alifant" local="1 0 0 0 1 0 0 0 1 -43 -159 -2"/>
					<geometry name="bear" model="globe_figure_bear" local="1 0 0 0 1 0 0 0 1 156 -90 -2"/>
					<geometry name="tiger" model="globe_figure_tiger" local="1 0 0 0 1 0 0 0 1 118 55 -2"/>
					<geometry name="camel" model="globe_figure_camel" local="1 0 0 0 1 0 0 0 1 63 174 -2"/>
					<geometry name="shark" model="globe_figure_shark" local="1 0 0 0 1 0 0 0 1 35 -42 -2"/>
				</geometry>
			</geometry>
			<geometry name="ruller" model="globe_ruler" motion="globe_swing" local="1 0 0 0 1 0 0 0 1 300 0 -6">
				<add_motion name="rule_on" first="0" last="1" length="1"/>
				<geometry name="nail" model="globe_nail" motion="globe_nail_bob" local="1 0 0 0 1 0 0 0 1 -300 0 2">
					<add_motion name="nail_miss" first="0" last="2" length="0.4"/>
					<add_motion name="nail_hit" first="2" last="4" length="0.4"/>
				</geometry>
			</geometry>
		</geometry>
		<geometry name="table_sprut" model="globe_plaque_octopus" motion="form_fade" local="1 0 0 0 1 0 0 0 1 790 230 10">
			<add_motion name="fade_on" first="0" last="1" length="0.4"/>
			<add_motion name="fade_off" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="table_alifant" model="globe_plaque_alifant" motion="form_fade" local="1 0 0 0 1 0 0 0 1 790 230 10">
			<add_motion name="fade_on" first="0" last="1" length="0.4"/>
			<add_motion name="fade_off" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="table_tiger" model="globe_plaque_tiger" motion="form_fade" local="1 0 0 0 1 0 0 0 1 790 230 10">
			<add_motion name="fade_on" first="0" last="1" length="0.4"/>
			<add_motion name="fade_off" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="table_shark" model="globe_plaque_shark" motion="form_fade" local="1 0 0 0 1 0 0 0 1 790 230 10">
			<add_motion name="fade_on" first="0" last="1" length="0.4"/>
			<add_motion name="fade_off" first="2" last="3" length="0.4"/>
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
