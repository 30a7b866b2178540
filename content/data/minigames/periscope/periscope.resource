<?xml version="1.0" encoding="UTF-8"?>
<!-- "periscope": the eyepiece of the observatory's periscope over the town at
     night. The view "esb" (a picture of 6 by 8 cells, drawn at half size and
     shown twice as large) slides behind the housing "scope", whose round hole
     shows one cell; "cell" is one cell's size in world units. A lantern
     trail runs from the lower left cell to the clockmaker's shuttered window
     ("window"). Four arrow buttons step the view one cell ("left", "right",
     "up", "down": the pressed button nudges that way for the step's time),
     the middle one sends it home. The lamp shows green on the trail, red off
     it ("green", "red"). Positions are in the 1024 x 768 screen, y upwards
     (a button's place is its lower left corner; buttons are 64 x 64). The
     generator reads this file for the art, the motions and the solution. -->
<resources>
	<resource name="periscope" type="scene_resource">
		<geometry name="scope" model="periscope_housing" local="1 0 0 0 1 0 0 0 1 114 138 10"/>
		<geometry name="esb" model="periscope_view" cell="240 240" local="2 0 0 0 2 0 0 0 1 210 350 20">
			<geometry name="window" model="periscope_window" local="1 0 0 0 1 0 0 0 1 500 620 -1"/>
		</geometry>
		<button name="button_up" model="periscope_arrow_up" motion="periscope_button_up" local="1 0 0 0 1 0 0 0 1 688 528 0">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="up" first="0" last="2" length="0.4"/>
		</button>
		<button name="button_down" model="periscope_arrow_down" motion="periscope_button_down" local="1 0 0 0 1 0 0 0 1 688 368 0">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="down" first="0" last="2" length="0.4"/>
		</button>
		<button name="button_left" model="periscope_arrow_left" motion="periscope_button_left" local="1 0 0 0 1 0 0 0 1 608 448 0">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="left" first="0" last="2" length="0.4"/>
		</button>
		<button name="button_right" model="periscope_arrow_right" motion="periscope_button_right" local="1 0 0 0 1 0 0 0 1 768 448 0">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="right" first="0" last="2" length="0.4"/>
		</button>
		<button name="button_center" model="periscope_arrow_center" local="1 0 0 0 1 0 0 0 1 688 448 0"/>
		<object name="lamp" local="1 0 0 0 1 0 0 0 1 720 280 5">
			<geometry name="lamp_green" model="periscope_lamp_green" motion="periscope_glow">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="green" first="0" last="1" length="0.2"/>
				<add_motion name="red" first="3" last="3" length="0"/>
			</geometry>
			<geometry name="lamp_red" model="periscope_lamp_red" motion="periscope_glow">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="red" first="0" last="1" length="0.2"/>
				<add_motion name="green" first="3" last="3" length="0"/>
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
