<?xml version="1.0" encoding="UTF-8"?>
<!-- The game panel ("gamepanel"): a walnut bar along the bottom of the screen
     with the menu and map buttons, the hint lamp, seven inventory slots, the
     objectives plate with the newest objective, a plaque per room on the
     bar's top edge, and the objectives board that opens over the location.
     The code looks every object up by these names and paths.

     Positions are in the 1024 x 768 logical screen, y upwards; "local" is the
     object's matrix row by row (x axis, y axis, z axis, translation). The
     game puts the panel at z -1000; its parts sit a little in front of it
     (smaller z), the objectives board well in front of the slots' items
     (drawn at z -1080). A slot's origin is its centre: the item is drawn
     centred there, and its "model" is only the shape the pointer hits.

     Clips, played by name on the whole panel: "appear" and "disappear" fade
     the panel in and out; "reset" hides the hint effects, the lamp's glow and
     the word list; "start" fades the room plaques in; "glow" lights the
     lamp's halo when the hint is ready; "hint" sets the lamp's charge (its
     time is the charge, 0 to 1) and plays the hint effects; "task" gilds the
     newest objective; "ispy_open" and "ispy_close" swap the slots for the
     word list. The board plays "obj_show" and "obj_hide". -->
<resources>
	<resource name="gamepanel" type="scene_resource">
		<geometry name="bar" model="panel_bar" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
		</geometry>

		<button name="menu_button" model="panel_button_menu" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 16 68 -2">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
		</button>
		<button name="room_button" model="panel_button_map" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 16 14 -2">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
		</button>

		<!-- The hint lamp: dim while it charges, bright when ready. -->
		<button name="hint_button" model="panel_button_hint" motion="panel_hint_button" local="1 0 0 0 1 0 0 0 1 128 12 -2">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<add_motion name="hint" first="4" last="5" length="1"/>
			<geometry name="glow" model="panel_hint_glow" motion="panel_glow" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="reset" first="0" last="0" length="0.01"/>
				<add_motion name="glow" first="0" last="2" length="1.2"/>
			</geometry>
		</button>

		<object name="slots_parent" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 240 12 -3">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<add_motion name="ispy_open" first="2" last="3" length="0.5"/>
			<add_motion name="ispy_close" first="0" last="1" length="0.5"/>
			<inventory name="inventory_0" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 42 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_1" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 126 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_2" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 210 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_3" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 294 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_4" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 378 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_5" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 462 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
			<inventory name="inventory_6" model="panel_slot_shape" local="1 0 0 0 1 0 0 0 1 546 50 0">
				<text name="count" model="panel_count_area" font_id="3" alignment="rc" visible="0" local="1 0 0 0 1 0 0 0 1 4 -46 -50"/>
			</inventory>
		</object>

		<!-- The notebook the hidden-object words are listed in, over the slots. -->
		<geometry name="diary" model="panel_diary" motion="panel_diary" local="1 0 0 0 1 0 0 0 1 240 12 -6">
			<add_motion name="reset" first="0" last="0" length="0.01"/>
			<add_motion name="ispy_open" first="0" last="1" length="0.5"/>
			<add_motion name="ispy_close" first="2" last="3" length="0.5"/>
			<!-- The word list's lines; a line's "complete" crosses its word out. -->
			<object name="lines_parent" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<text name="text_items_0" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 24 62 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
				<text name="text_items_1" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 24 36 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
				<text name="text_items_2" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 24 10 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
				<text name="text_items_3" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 310 62 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
				<text name="text_items_4" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 310 36 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
				<text name="text_items_5" model="panel_diary_line" font_id="0" alignment="lc" local="1 0 0 0 1 0 0 0 1 310 10 -1">
					<geometry name="strike" model="panel_diary_strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</text>
			</object>
		</geometry>

		<!-- The objectives plate: the button that opens the board, and the
		     newest objective beneath it. -->
		<geometry name="button_aims_back" model="panel_aims_plate" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 832 8 -2">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<button name="aims" model="panel_button_aims" local="1 0 0 0 1 0 0 0 1 10 64 -1"/>
		</geometry>
		<text name="text_aim" model="panel_aim_area" font_id="0" alignment="cc" motion="panel_task" local="1 0 0 0 1 0 0 0 1 842 14 -4">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<add_motion name="task" first="4" last="5" length="0.8"/>
		</text>
		<!-- A quill that flashes when an objective is given, a tick when one is solved. -->
		<flash name="velinda_get_aim" model="panel_aim_new" manual="true" visible_time="2" local="1 0 0 0 1 0 0 0 1 1002 122 -6"/>
		<flash name="velinda_solve_aim" model="panel_aim_done" manual="true" visible_time="2" local="1 0 0 0 1 0 0 0 1 1002 122 -6"/>

		<!-- A plaque on the bar's top edge for each room: shown where its
		     property names the current location with "true". -->
		<object name="clothes" motion="panel_fade" local="1 0 0 0 1 0 0 0 1 0 0 -3">
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<add_motion name="start" first="0" last="1" length="0.6"/>
			<geometry name="workshop" model="panel_plaque_workshop" location1="true" visible="0" local="1 0 0 0 1 0 0 0 1 432 112 0"/>
			<geometry name="library" model="panel_plaque_library" location2="true" visible="0" local="1 0 0 0 1 0 0 0 1 432 112 0"/>
			<geometry name="observatory" model="panel_plaque_observatory" location3="true" visible="0" local="1 0 0 0 1 0 0 0 1 432 112 0"/>
			<geometry name="engine_room" model="panel_plaque_engine_room" location4="true" visible="0" local="1 0 0 0 1 0 0 0 1 432 112 0"/>
			<geometry name="music_room" model="panel_plaque_music_room" location5="true" visible="0" local="1 0 0 0 1 0 0 0 1 432 112 0"/>
		</object>

		<!-- Where the location shows its hidden-object help: the note stands
		     above the bar's left end, its arrow ("rt") on the hint lamp's
		     glass. -->
		<object name="help_hint" local="1 0 0 0 1 0 0 0 1 106 73 -20"/>

		<!-- The hint effects: a ring of light over the object a hint points
		     at, and over the slot of the item it needs. -->
		<object name="hint_fx" motion="panel_hint_fx" local="1 0 0 0 1 0 0 0 1 -1000 -1000 0">
			<add_motion name="reset" first="0" last="0" length="0.01"/>
			<add_motion name="hint" first="0" last="3" length="1.5"/>
			<geometry name="ring" model="panel_hint_ring" motion="panel_hint_ring">
				<add_motion name="hint" first="0" last="2" length="1.5"/>
			</geometry>
		</object>
		<object name="hint_fx_2" motion="panel_hint_fx" local="1 0 0 0 1 0 0 0 1 -1000 -1000 0">
			<add_motion name="reset" first="0" last="0" length="0.01"/>
			<add_motion name="hint" first="0" last="3" length="1.5"/>
			<geometry name="ring" model="panel_hint_ring" motion="panel_hint_ring">
				<add_motion name="hint" first="0" last="2" length="1.5"/>
			</geometry>
		</object>

		<!-- The objectives board over the location, hidden until opened: one
		     background per number of lines ("objectives_02" one line,
		     "objectives_01" two, "objectives_03" three, "objectives_00" four,
		     "objectives_04" five). -->
		<object name="objectives" motion="panel_objectives" visible="0" local="1 0 0 0 1 0 0 0 1 262 250 -100">
			<add_motion name="obj_show" first="0" last="1" length="0.25"/>
			<add_motion name="obj_hide" first="2" last="3" length="0.25"/>
			<geometry name="objectives_02" model="panel_board_1" visible="0">
				<text name="text_aim_0" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
			</geometry>
			<geometry name="objectives_01" model="panel_board_2" visible="0">
				<text name="text_aim_0" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 74 -1"/>
				<text name="text_aim_1" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
			</geometry>
			<geometry name="objectives_03" model="panel_board_3" visible="0">
				<text name="text_aim_0" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 118 -1"/>
				<text name="text_aim_1" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 74 -1"/>
				<text name="text_aim_2" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
			</geometry>
			<geometry name="objectives_00" model="panel_board_4" visible="0">
				<text name="text_aim_0" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 162 -1"/>
				<text name="text_aim_1" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 118 -1"/>
				<text name="text_aim_2" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 74 -1"/>
				<text name="text_aim_3" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
			</geometry>
			<geometry name="objectives_04" model="panel_board_5" visible="0">
				<text name="text_aim_0" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 206 -1"/>
				<text name="text_aim_1" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 162 -1"/>
				<text name="text_aim_2" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 118 -1"/>
				<text name="text_aim_3" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 74 -1"/>
				<text name="text_aim_4" model="panel_board_line" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
			</geometry>
		</object>
	</resource>
</resources>
