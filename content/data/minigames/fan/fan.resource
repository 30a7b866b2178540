<?xml version="1.0" encoding="UTF-8"?>
<!-- "fan": behind a ventilation grille (the game draws only inside the duct's
     opening "back") a key has fallen into the duct; a
     magnet ("magnit") on a string is steered through the duct's passage to
     it ("key_parent"). The duct's sheet-metal baffles are the walls: the
     first three ("col_1".."col_3") belong to the duct's frame "duct", the
     baffle at the top is the game's own "col_4". "back" is the duct's
     opening: leaving it drops the magnet back at once. Walls, magnet and key
     are drawn by the generator at the sizes and places given here (world
     units, y upwards); it writes the solution input along the passage. The
     steel panel round the opening belongs to the frame ("border/panel"),
     which is drawn whole, so nothing behind the puzzle shows through. -->
<resources>
	<resource name="fan" type="scene_resource">
		<geometry name="back" model="fan_back" local="1 0 0 0 1 0 0 0 1 200 200 30"/>
		<object name="duct" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="col_1" model="fan_baffle_1" local="1 0 0 0 1 0 0 0 1 200 200 20"/>
			<geometry name="col_2" model="fan_baffle_2" local="1 0 0 0 1 0 0 0 1 200 325 20"/>
			<geometry name="col_3" model="fan_baffle_3" local="1 0 0 0 1 0 0 0 1 565 235 20"/>
		</object>
		<geometry name="col_4" model="fan_baffle_4" local="1 0 0 0 1 0 0 0 1 475 565 20"/>
		<geometry name="key_parent" model="fan_key" motion="fan_key_lift" local="1 0 0 0 1 0 0 0 1 760 520 15">
			<add_motion name="key" first="0" last="1" length="0.5"/>
		</geometry>
		<!-- The magnet's middle is its model's origin. -->
		<geometry name="magnit" model="fan_magnet" local="1 0 0 0 1 0 0 0 1 260 280 10"/>
		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<geometry name="panel" model="fan_panel" local="1 0 0 0 1 0 0 0 1 18 90 1"/>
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
