<?xml version="1.0" encoding="UTF-8"?>
<!-- "picture": a round star chart cut into three rings of pieces (group 1
     the outer ring of six, group 2 the middle ring of six, group 3 the
     inner ring of four), the pieces of each ring shuffled among its places.
     Piece j of group g ("ring_<g>_<j>") belongs on the place
     "dummy_<g>_<j>", counted clockwise from the top; a piece stands on a
     place turned by the angle between its own sector and the place's, so
     its upright labels show turned anywhere but on its own place. A place
     is an invisible carrier at its sector's middle, the shape of its sector
     (as a piece is of its own: a click anywhere on a piece finds it and the
     place under it): "fly_to_<n>" takes it, turning, to place n of its
     ring, "start" brings it back. The generator reads this file for the
     pieces' pictures, the flights and the solution input. -->
<resources>
	<resource name="picture" type="scene_resource">
		<geometry name="table" model="picture_table" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="dummy_1_1" model="picture_place_1_1" motion="picture_fly_1_1" local="1 0 0 0 1 0 0 0 1 563.76 613.19 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_1_2" model="picture_place_1_2" motion="picture_fly_1_2" local="1 0 0 0 1 0 0 0 1 705.19 471.76 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_1_3" model="picture_place_1_3" motion="picture_fly_1_3" local="1 0 0 0 1 0 0 0 1 653.42 278.58 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_1_4" model="picture_place_1_4" motion="picture_fly_1_4" local="1 0 0 0 1 0 0 0 1 460.24 226.81 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_1_5" model="picture_place_1_5" motion="picture_fly_1_5" local="1 0 0 0 1 0 0 0 1 318.81 368.24 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_1_6" model="picture_place_1_6" motion="picture_fly_1_6" local="1 0 0 0 1 0 0 0 1 370.58 561.42 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_1" model="picture_place_2_1" motion="picture_fly_2_1" local="1 0 0 0 1 0 0 0 1 582.00 541.24 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_2" model="picture_place_2_2" motion="picture_fly_2_2" local="1 0 0 0 1 0 0 0 1 652.00 420.00 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_3" model="picture_place_2_3" motion="picture_fly_2_3" local="1 0 0 0 1 0 0 0 1 582.00 298.76 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_4" model="picture_place_2_4" motion="picture_fly_2_4" local="1 0 0 0 1 0 0 0 1 442.00 298.76 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_5" model="picture_place_2_5" motion="picture_fly_2_5" local="1 0 0 0 1 0 0 0 1 372.00 420.00 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_2_6" model="picture_place_2_6" motion="picture_fly_2_6" local="1 0 0 0 1 0 0 0 1 442.00 541.24 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
			<add_motion name="fly_to_5" first="8" last="9" length="0.6"/>
			<add_motion name="fly_to_6" first="10" last="11" length="0.6"/>
		</geometry>
		<geometry name="dummy_3_1" model="picture_place_3_1" motion="picture_fly_3_1" local="1 0 0 0 1 0 0 0 1 566.80 474.80 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
		</geometry>
		<geometry name="dummy_3_2" model="picture_place_3_2" motion="picture_fly_3_2" local="1 0 0 0 1 0 0 0 1 566.80 365.20 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
		</geometry>
		<geometry name="dummy_3_3" model="picture_place_3_3" motion="picture_fly_3_3" local="1 0 0 0 1 0 0 0 1 457.20 365.20 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
		</geometry>
		<geometry name="dummy_3_4" model="picture_place_3_4" motion="picture_fly_3_4" local="1 0 0 0 1 0 0 0 1 457.20 474.80 5">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="fly_to_1" first="0" last="1" length="0.6"/>
			<add_motion name="fly_to_2" first="2" last="3" length="0.6"/>
			<add_motion name="fly_to_3" first="4" last="5" length="0.6"/>
			<add_motion name="fly_to_4" first="6" last="7" length="0.6"/>
		</geometry>
		<geometry name="ring_1_1" model="picture_piece_1_1" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 370.58 561.42 10"/>
		<geometry name="ring_1_2" model="picture_piece_1_2" local="-0.50000 -0.86603 0 0.86603 -0.50000 0 0 0 1 460.24 226.81 10"/>
		<geometry name="ring_1_3" model="picture_piece_1_3" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 705.19 471.76 10"/>
		<geometry name="ring_1_4" model="picture_piece_1_4" local="-1.00000 0.00000 0 -0.00000 -1.00000 0 0 0 1 563.76 613.19 10"/>
		<geometry name="ring_1_5" model="picture_piece_1_5" local="-0.50000 0.86603 0 -0.86603 -0.50000 0 0 0 1 653.42 278.58 10"/>
		<geometry name="ring_1_6" model="picture_piece_1_6" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 318.81 368.24 10"/>
		<geometry name="ring_2_1" model="picture_piece_2_1" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 442.00 541.24 10"/>
		<geometry name="ring_2_2" model="picture_piece_2_2" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 582.00 541.24 10"/>
		<geometry name="ring_2_3" model="picture_piece_2_3" local="0.50000 -0.86603 0 0.86603 0.50000 0 0 0 1 442.00 298.76 10"/>
		<geometry name="ring_2_4" model="picture_piece_2_4" local="-0.50000 0.86603 0 -0.86603 -0.50000 0 0 0 1 652.00 420.00 10"/>
		<geometry name="ring_2_5" model="picture_piece_2_5" local="-0.50000 0.86603 0 -0.86603 -0.50000 0 0 0 1 582.00 298.76 10"/>
		<geometry name="ring_2_6" model="picture_piece_2_6" local="0.50000 0.86603 0 -0.86603 0.50000 0 0 0 1 372.00 420.00 10"/>
		<geometry name="ring_3_1" model="picture_piece_3_1" local="-1.00000 -0.00000 0 0.00000 -1.00000 0 0 0 1 457.20 365.20 10"/>
		<geometry name="ring_3_2" model="picture_piece_3_2" local="0.00000 1.00000 0 -1.00000 0.00000 0 0 0 1 566.80 474.80 10"/>
		<geometry name="ring_3_3" model="picture_piece_3_3" local="0.00000 -1.00000 0 1.00000 0.00000 0 0 0 1 457.20 474.80 10"/>
		<geometry name="ring_3_4" model="picture_piece_3_4" local="-1.00000 0.00000 0 -0.00000 -1.00000 0 0 0 1 566.80 365.20 10"/>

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
