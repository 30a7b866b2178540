<?xml version="1.0" encoding="UTF-8"?>
<!-- "connectors": a circuit board of 36 nodes in six rows of six (node n in
     column n % 6 and row n / 6, from the top left; its lamp is "lamp_<n+1>",
     lit while visible). The sockets ("h_place_", "d_place_", "v_place_")
     are invisible targets between two neighbouring nodes, named by their
     property "link"; a horizontal jumper ("wire_00", "wire_02") fits the
     "h_" sockets, a diagonal jumper ("wire_01", "wire_03", "wire_04") the
     "d_" ones and the long jumper ("wire_05") the "v_" ones. A diagonal
     jumper is drawn from its upper left end to its lower right one, so every
     "d_" socket joins the node to its upper left with the node to its lower
     right (n and n + 7), never the other diagonal. The links are chosen so
     that node 29 can be reached from node 0 (1-2, 8-15, 11-17, 16-23,
     28-29); the others lead nowhere. The generator draws the board's
     fixed traces, the sockets and the lamps where this file puts them, and
     writes the solution input from the same places (world units, y upwards). -->
<resources>
	<resource name="connectors" type="scene_resource">
		<geometry name="back" model="connectors_board" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="lamp_1" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 620 20"/>
		<geometry name="lamp_2" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 620 20"/>
		<geometry name="lamp_3" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 620 20"/>
		<geometry name="lamp_4" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 620 20"/>
		<geometry name="lamp_5" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 620 20"/>
		<geometry name="lamp_6" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 620 20"/>
		<geometry name="lamp_7" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 550 20"/>
		<geometry name="lamp_8" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 550 20"/>
		<geometry name="lamp_9" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 550 20"/>
		<geometry name="lamp_10" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 550 20"/>
		<geometry name="lamp_11" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 550 20"/>
		<geometry name="lamp_12" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 550 20"/>
		<geometry name="lamp_13" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 480 20"/>
		<geometry name="lamp_14" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 480 20"/>
		<geometry name="lamp_15" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 480 20"/>
		<geometry name="lamp_16" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 480 20"/>
		<geometry name="lamp_17" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 480 20"/>
		<geometry name="lamp_18" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 480 20"/>
		<geometry name="lamp_19" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 410 20"/>
		<geometry name="lamp_20" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 410 20"/>
		<geometry name="lamp_21" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 410 20"/>
		<geometry name="lamp_22" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 410 20"/>
		<geometry name="lamp_23" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 410 20"/>
		<geometry name="lamp_24" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 410 20"/>
		<geometry name="lamp_25" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 340 20"/>
		<geometry name="lamp_26" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 340 20"/>
		<geometry name="lamp_27" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 340 20"/>
		<geometry name="lamp_28" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 340 20"/>
		<geometry name="lamp_29" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 340 20"/>
		<geometry name="lamp_30" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 340 20"/>
		<geometry name="lamp_31" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 200 270 20"/>
		<geometry name="lamp_32" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 290 270 20"/>
		<geometry name="lamp_33" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 380 270 20"/>
		<geometry name="lamp_34" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 470 270 20"/>
		<geometry name="lamp_35" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 560 270 20"/>
		<geometry name="lamp_36" model="connectors_lamp" local="1 0 0 0 1 0 0 0 1 650 270 20"/>
		<geometry name="h_place_1" model="connectors_socket_h" link="1-2" local="1 0 0 0 1 0 0 0 1 335.0 620.0 10"/>
		<geometry name="h_place_2" model="connectors_socket_h" link="28-29" local="1 0 0 0 1 0 0 0 1 605.0 340.0 10"/>
		<geometry name="h_place_3" model="connectors_socket_h" link="19-20" local="1 0 0 0 1 0 0 0 1 335.0 410.0 10"/>
		<geometry name="d_place_1" model="connectors_socket_d" link="8-15" local="1 0 0 0 1 0 0 0 1 425.0 515.0 10"/>
		<geometry name="d_place_2" model="connectors_socket_d" link="16-23" local="1 0 0 0 1 0 0 0 1 605.0 445.0 10"/>
		<geometry name="d_place_3" model="connectors_socket_d" link="13-20" local="1 0 0 0 1 0 0 0 1 335.0 445.0 10"/>
		<geometry name="v_place_1" model="connectors_socket_v" link="11-17" local="1 0 0 0 1 0 0 0 1 650.0 515.0 10"/>
		<geometry name="v_place_2" model="connectors_socket_v" link="26-32" local="1 0 0 0 1 0 0 0 1 380.0 305.0 10"/>
		<geometry name="wire_00" model="connectors_wire_h" local="1 0 0 0 1 0 0 0 1 800 600 5"/>
		<geometry name="wire_02" model="connectors_wire_h" local="1 0 0 0 1 0 0 0 1 800 520 5"/>
		<geometry name="wire_01" model="connectors_wire_d" local="1 0 0 0 1 0 0 0 1 800 440 5"/>
		<geometry name="wire_03" model="connectors_wire_d" local="1 0 0 0 1 0 0 0 1 800 360 5"/>
		<geometry name="wire_04" model="connectors_wire_d" local="1 0 0 0 1 0 0 0 1 800 280 5"/>
		<geometry name="wire_05" model="connectors_wire_v" local="1 0 0 0 1 0 0 0 1 800 200 5"/>
		<geometry name="indicator" model="connectors_indicator" local="1 0 0 0 1 0 0 0 1 430 160 5"/>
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
