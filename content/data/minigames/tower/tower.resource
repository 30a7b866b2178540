<?xml version="1.0" encoding="UTF-8"?>
<!-- "tower": the face of a clock tower with twelve sockets joined by grooves
     and a brass ring round them with a cup that carries a ball from one of
     its four sockets (top, right, bottom, left) to the next. Every socket is
     a dummy ("dummy_<n>", numbered as the game's board table has them) that
     carries a rolling ball to a neighbour ("up", "down", "left", "right") and
     comes back with "reset"; the ring turns a quarter clockwise with
     "ring0".."ring3" and stays so, its one open cup showing which of its four
     sockets takes a ball; "start" brings it to rest when the puzzle is shown.
     The balls start in their sockets. The generator reads this file for the
     grooves, the motions and the solution input. -->
<resources>
	<resource name="tower" type="scene_resource">
		<geometry name="face" model="tower_face" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="ring" model="tower_ring" motion="tower_ring" local="1 0 0 0 1 0 0 0 1 512 420 20">
			<add_motion name="start" first="5" last="5" length="0"/>
			<add_motion name="ring0" first="0" last="1" length="0.6"/>
			<add_motion name="ring1" first="1" last="2" length="0.6"/>
			<add_motion name="ring2" first="2" last="3" length="0.6"/>
			<add_motion name="ring3" first="3" last="4" length="0.6"/>
		</geometry>
		<object name="dummy_0" motion="tower_dummy_0" local="1 0 0 0 1 0 0 0 1 372 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_1" motion="tower_dummy_1" local="1 0 0 0 1 0 0 0 1 652 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_2" motion="tower_dummy_2" local="1 0 0 0 1 0 0 0 1 512 280 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_3" motion="tower_dummy_3" local="1 0 0 0 1 0 0 0 1 512 560 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_4" motion="tower_dummy_4" local="1 0 0 0 1 0 0 0 1 442 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_5" motion="tower_dummy_5" local="1 0 0 0 1 0 0 0 1 582 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_6" motion="tower_dummy_6" local="1 0 0 0 1 0 0 0 1 512 360 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_7" motion="tower_dummy_7" local="1 0 0 0 1 0 0 0 1 512 480 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_8" motion="tower_dummy_8" local="1 0 0 0 1 0 0 0 1 272 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_9" motion="tower_dummy_9" local="1 0 0 0 1 0 0 0 1 512 660 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_10" motion="tower_dummy_10" local="1 0 0 0 1 0 0 0 1 752 420 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<object name="dummy_11" motion="tower_dummy_11" local="1 0 0 0 1 0 0 0 1 512 180 10">
			<add_motion name="start" first="8" last="8" length="0"/>
			<add_motion name="up" first="0" last="1" length="0.4"/>
			<add_motion name="down" first="2" last="3" length="0.4"/>
			<add_motion name="left" first="4" last="5" length="0.4"/>
			<add_motion name="right" first="6" last="7" length="0.4"/>
			<add_motion name="reset" first="8" last="8" length="0"/>
		</object>
		<geometry name="ball_white_1" model="tower_ball_white" local="1 0 0 0 1 0 0 0 1 512 560 5"/>
		<geometry name="ball_white_2" model="tower_ball_white" local="1 0 0 0 1 0 0 0 1 512 280 5"/>
		<geometry name="ball_red_1" model="tower_ball_red" local="1 0 0 0 1 0 0 0 1 652 420 5"/>
		<geometry name="ball_red_2" model="tower_ball_red" local="1 0 0 0 1 0 0 0 1 512 480 5"/>
		<geometry name="ball_green_1" model="tower_ball_green" local="1 0 0 0 1 0 0 0 1 442 420 5"/>
		<geometry name="ball_green_2" model="tower_ball_green" local="1 0 0 0 1 0 0 0 1 582 420 5"/>
		<geometry name="ball_yellow_1" model="tower_ball_yellow" local="1 0 0 0 1 0 0 0 1 372 420 5"/>
		<geometry name="ball_yellow_2" model="tower_ball_yellow" local="1 0 0 0 1 0 0 0 1 512 360 5"/>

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
