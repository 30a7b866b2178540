<?xml version="1.0" encoding="UTF-8"?>
<!-- The widget test screens and the turning page. Positions are in the
     1024 x 768 logical screen, y upwards; "local" is the object's matrix row
     by row (x axis, y axis, z axis, translation). -->
<resources>
	<!-- One of every widget on a panel that fades in, stays while it works
	     (looping) and fades out. -->
	<resource name="widget_test" type="scene_resource">
		<object name="panel" motion="form_fade">
			<add_motion name="appear" first="0" last="1" length="0.4"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.4"/>

			<text name="title" model="widget_line" text_id="game_title" font_id="3" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 362 690 0"/>

			<!-- A button with its 2 x 2 atlas; it plays "button_click" on the press. -->
			<button name="ok" model="widget_button" click_snd="button_click" local="1 0 0 0 1 0 0 0 1 80 580 0"/>

			<!-- A text button: larger and golden while hovered. -->
			<button_text name="options" model="widget_line" text="Options" font_id="2" alignment="lc"
			             fontid_n="2" fontid_s="3" color_n="ffffffff" color_s="ffffd040"
			             local="1 0 0 0 1 0 0 0 1 80 500 0"/>

			<!-- Three menu items: one checked at a time, its bar shown. -->
			<object name="menu" local="1 0 0 0 1 0 0 0 1 80 300 0">
				<menu_item name="item1" model="widget_line" text="Easy" font_id="2" alignment="lc"
				           local="1 0 0 0 1 0 0 0 1 0 120 0">
					<geometry name="selection" model="widget_selection" visible="0"/>
				</menu_item>
				<menu_item name="item2" model="widget_line" text="Normal" font_id="2" alignment="lc"
				           local="1 0 0 0 1 0 0 0 1 0 60 0">
					<geometry name="selection" model="widget_selection" visible="0"/>
				</menu_item>
				<menu_item name="item3" model="widget_line" text="Hard" font_id="2" alignment="lc">
					<geometry name="selection" model="widget_selection" visible="0"/>
				</menu_item>
			</object>

			<!-- A slider from 0 to 100 starting at 50: the track and the knob
			     are found by their "object" property. -->
			<slider name="volume" min="0" max="100" cur="50" local="1 0 0 0 1 0 0 0 1 520 600 0">
				<geometry name="track" object="tracker" model="widget_track"/>
				<geometry name="knob" object="button" model="widget_knob"/>
			</slider>

			<!-- A checkbox with its 4 x 2 atlas. -->
			<checkbox name="fullscreen" model="widget_checkbox" local="1 0 0 0 1 0 0 0 1 520 500 0"/>

			<!-- A name entry: the typing sound, at most 16 characters. -->
			<editbox name="name" model="widget_line" font_id="2" alignment="lc" sound="typing" max_length="16"
			         local="1 0 0 0 1 0 0 0 1 520 400 0"/>

			<!-- A star that flashes now and then. -->
			<flash name="star" model="widget_star" visible_time="0.4" random_min="1" random_max="3"
			       local="1 0 0 0 1 0 0 0 1 940 690 0"/>
		</object>
	</resource>

	<!-- A screen whose "working" plays once: it closes by itself. -->
	<resource name="widget_test_once" type="scene_resource">
		<object name="panel" motion="form_fade">
			<add_motion name="appear" first="0" last="1" length="0.4"/>
			<add_motion name="working" first="1" last="2" length="1.5"/>
			<add_motion name="disappear" first="2" last="3" length="0.4"/>
			<text name="note" model="widget_line" text="This screen closes by itself" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 362 370 0"/>
		</object>
	</resource>

	<!-- A turning page for the test screens: a screen placed under
	     "rt/target" is drawn into the page while its "appear" or "disappear"
	     runs; the page's motion, fading it in and out, is what the form
	     waits for. (The game's own transition, "page_rotate", is the menus'.) -->
	<resource name="widget_page" type="scene_resource">
		<render_target name="rt" model="page_rotate_page" motion="form_fade">
			<add_motion name="appear" first="0" last="1" length="1"/>
			<add_motion name="disappear" first="2" last="3" length="1"/>
			<object name="target"/>
		</render_target>
	</resource>
</resources>
