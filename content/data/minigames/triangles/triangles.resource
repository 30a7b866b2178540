<?xml version="1.0" encoding="UTF-8"?>
<!-- "triangles": a triangle of sixteen tiles ("triangle_0".."triangle_15",
     four rows) with a lamp towards each of its three sides (children named
     "light_<colour>_<side>"), and twelve fixed lamps round the edge
     ("light_<colour>_<n>"), each over its socket ("socket_<colour>_<n>"),
     which shows its colour dimly from the start. A lamp glows when the side
     facing it shows its colour; a tile's face shows each side's colour. The
     colours were dealt so that every tile in its home pose (turn state 0)
     matches all round; a tile turns a third clockwise about
     its centre with "rotation0".."rotation2". A tile's own picture is its
     face; the small box of its model is the part that takes a click. The
     generator reads this file for the faces' colours and the lamps. -->
<resources>
	<resource name="triangles" type="scene_resource">
		<geometry name="table" model="triangles_table" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="triangle_0" model="triangles_tile_0" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 512.0 570.7 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_green_left" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_white_right" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_yellow_bottom" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_1" model="triangles_tile_1" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 452.0 466.8 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_red_left" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_white_right" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_yellow_bottom" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_2" model="triangles_tile_2" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 512.0 501.4 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_yellow_top" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_red_right" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_white_left" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_3" model="triangles_tile_3" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 572.0 466.8 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_red_left" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_yellow_right" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_white_bottom" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_4" model="triangles_tile_4" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 392.0 362.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_yellow_left" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_red_right" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_red_bottom" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_5" model="triangles_tile_5" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 452.0 397.5 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_yellow_top" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_green_right" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_red_left" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_6" model="triangles_tile_6" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 512.0 362.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_green_left" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_red_right" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_red_bottom" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_7" model="triangles_tile_7" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 572.0 397.5 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_white_top" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_white_right" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_red_left" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_8" model="triangles_tile_8" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 632.0 362.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_white_left" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_red_right" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_white_bottom" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_9" model="triangles_tile_9" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 332.0 258.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_white_left" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_yellow_right" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_yellow_bottom" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_10" model="triangles_tile_10" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 392.0 293.6 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_red_top" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_green_right" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_yellow_left" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_11" model="triangles_tile_11" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 452.0 258.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_green_left" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_green_right" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_green_bottom" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_12" model="triangles_tile_12" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 512.0 293.6 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_red_top" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_yellow_right" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_green_left" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_13" model="triangles_tile_13" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 572.0 258.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_yellow_left" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_red_right" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_white_bottom" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<geometry name="triangle_14" model="triangles_tile_14" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 632.0 293.6 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_white_top" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 0.0 22.0 -1"/>
			<geometry name="light_green_right" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 19.1 -11.0 -1"/>
			<geometry name="light_red_left" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -19.1 -11.0 -1"/>
		</geometry>
		<geometry name="triangle_15" model="triangles_tile_15" motion="triangles_turn" local="1 0 0 0 1 0 0 0 1 692.0 258.9 20">
			<add_motion name="start" first="0" last="0" length="0"/>
			<add_motion name="rotation0" first="0" last="1" length="0.4"/>
			<add_motion name="rotation1" first="1" last="2" length="0.4"/>
			<add_motion name="rotation2" first="2" last="3" length="0.4"/>
			<geometry name="light_green_left" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 -19.1 11.0 -1"/>
			<geometry name="light_green_right" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 19.1 11.0 -1"/>
			<geometry name="light_red_bottom" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 -0.0 -22.0 -1"/>
		</geometry>
		<!-- Each fixed lamp's socket shows its colour dimly; the lamp over it shines
		     once the tile beside it shows that colour back. -->
		<geometry name="socket_green_0" model="triangles_socket_green" local="1 0 0 0 1 0 0 0 1 468.1 596.0 16"/>
		<geometry name="socket_white_1" model="triangles_socket_white" local="1 0 0 0 1 0 0 0 1 555.9 596.0 16"/>
		<geometry name="socket_red_0" model="triangles_socket_red" local="1 0 0 0 1 0 0 0 1 408.1 492.1 16"/>
		<geometry name="socket_yellow_4" model="triangles_socket_yellow" local="1 0 0 0 1 0 0 0 1 615.9 492.1 16"/>
		<geometry name="socket_yellow_0" model="triangles_socket_yellow" local="1 0 0 0 1 0 0 0 1 348.1 388.2 16"/>
		<geometry name="socket_red_4" model="triangles_socket_red" local="1 0 0 0 1 0 0 0 1 675.9 388.2 16"/>
		<geometry name="socket_white_0" model="triangles_socket_white" local="1 0 0 0 1 0 0 0 1 288.1 284.3 16"/>
		<geometry name="socket_green_15" model="triangles_socket_green" local="1 0 0 0 1 0 0 0 1 735.9 284.3 16"/>
		<geometry name="socket_yellow_13" model="triangles_socket_yellow" local="1 0 0 0 1 0 0 0 1 332.0 208.3 16"/>
		<geometry name="socket_green_16" model="triangles_socket_green" local="1 0 0 0 1 0 0 0 1 452.0 208.3 16"/>
		<geometry name="socket_white_13" model="triangles_socket_white" local="1 0 0 0 1 0 0 0 1 572.0 208.3 16"/>
		<geometry name="socket_red_13" model="triangles_socket_red" local="1 0 0 0 1 0 0 0 1 692.0 208.3 16"/>
		<geometry name="light_green_0" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 468.1 596.0 15"/>
		<geometry name="light_white_1" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 555.9 596.0 15"/>
		<geometry name="light_red_0" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 408.1 492.1 15"/>
		<geometry name="light_yellow_4" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 615.9 492.1 15"/>
		<geometry name="light_yellow_0" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 348.1 388.2 15"/>
		<geometry name="light_red_4" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 675.9 388.2 15"/>
		<geometry name="light_white_0" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 288.1 284.3 15"/>
		<geometry name="light_green_15" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 735.9 284.3 15"/>
		<geometry name="light_yellow_13" model="triangles_lamp_yellow" local="1 0 0 0 1 0 0 0 1 332.0 208.3 15"/>
		<geometry name="light_green_16" model="triangles_lamp_green" local="1 0 0 0 1 0 0 0 1 452.0 208.3 15"/>
		<geometry name="light_white_13" model="triangles_lamp_white" local="1 0 0 0 1 0 0 0 1 572.0 208.3 15"/>
		<geometry name="light_red_13" model="triangles_lamp_red" local="1 0 0 0 1 0 0 0 1 692.0 208.3 15"/>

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
