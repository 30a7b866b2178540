<?xml version="1.0" encoding="UTF-8"?>
<!-- The title screen ("mainmenu"), the options window ("options", and
     "in_game_options" with the same controls for the game's panel) and the
     profile menu ("profile_menu"). The code binds the controls by these
     names and paths and fills in the greeting and the player names.
     Positions are in the 1024 x 768 logical screen, y upwards; "local" is
     the object's matrix row by row (x axis, y axis, z axis, translation);
     children sit just in front of their window (smaller z). Each window
     fades in ("appear"), stays ("working", looping) and fades out
     ("disappear") through the form fade's colour keys; the options and the
     profile menu open over a veil that dims the screen behind them. -->
<resources>
	<resource name="mainmenu" type="scene_resource">
		<!-- The wall behind the menu, the whole screen, behind everything else. -->
		<geometry name="backdrop" model="menu_backdrop" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 50">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
		</geometry>
		<!-- The title fades in and out with the menu. -->
		<geometry name="title" model="menu_title" motion="form_fade" local="1 0 0 0 1 0 0 0 1 256 610 0">
			<add_motion name="appear" first="0" last="1" length="0.6"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
		</geometry>
		<!-- The greeting: "profile_welcome_0" + the player's name + "profile_welcome_1". -->
		<text name="text_profile_welcome" model="menu_greeting_area" font_id="2" alignment="cc"
		      local="1 0 0 0 1 0 0 0 1 312 560 -1"/>
		<geometry name="main_menu_back" model="menu_window" motion="form_fade" local="1 0 0 0 1 0 0 0 1 312 40 0">
			<add_motion name="appear" first="0" last="1" length="0.3"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.3"/>
			<!-- Start pulses while "game_start" sounds; then the game begins
			     (the menu stays until the game hides it). -->
			<button name="start" model="menu_button_start" motion="button_pulse" local="1 0 0 0 1 0 0 0 1 100 380 -1">
				<add_motion name="game_start" first="0" last="4" length="0.8"/>
			</button>
			<button name="options" model="menu_button_options" local="1 0 0 0 1 0 0 0 1 100 300 -1"/>
			<!-- The credits (the game binds this path). -->
			<button name="text_profile_select" model="menu_button_credits" local="1 0 0 0 1 0 0 0 1 100 140 -1"/>
			<button name="quit" model="menu_button_quit" local="1 0 0 0 1 0 0 0 1 100 60 -1"/>
		</geometry>
		<!-- Opens the profile menu (a direct child, as the code looks for it). -->
		<button name="text_profile_select" model="menu_button_profile" local="1 0 0 0 1 0 0 0 1 412 260 -2"/>
	</resource>

	<!-- The journal page: the main menu's transition and the game's pages
	     (the "effect" and "map_effect" forms). The render target "rt" draws
	     what sits under "target" into its page while the page's "appear" or
	     "disappear" plays, and the page fades in or away as it does. -->
	<resource name="page_rotate" type="scene_resource">
		<render_target name="rt" model="menu_page" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="appear" first="0" last="1" length="0.6"/>
			<add_motion name="disappear" first="2" last="3" length="0.6"/>
			<object name="target"/>
		</render_target>
	</resource>

	<resource name="options" type="scene_resource">
		<!-- Behind the window: the screen dimmed while it is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_options" model="menu_window_wide" motion="form_fade" local="1 0 0 0 1 0 0 0 1 232 144 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="title" model="menu_greeting_area" text_id="options_title" font_id="3" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 80 420 -1"/>
			<text name="sound_label" model="menu_label_area" text_id="options_sound" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 340 -1"/>
			<slider name="sound" min="0" max="100" local="1 0 0 0 1 0 0 0 1 260 348 -1">
				<geometry name="groove" model="menu_groove" object="tracker"/>
				<geometry name="knob" model="menu_knob" object="button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
			</slider>
			<text name="music_label" model="menu_label_area" text_id="options_music" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 280 -1"/>
			<slider name="music" min="0" max="100" local="1 0 0 0 1 0 0 0 1 260 288 -1">
				<geometry name="groove" model="menu_groove" object="tracker"/>
				<geometry name="knob" model="menu_knob" object="button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
			</slider>
			<checkbox name="fullscreen" model="menu_checkbox" local="1 0 0 0 1 0 0 0 1 440 210 -1"/>
			<text name="fullscreen_label" model="menu_label_area" text_id="options_fullscreen" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 212 -1"/>
			<checkbox name="low_quality" model="menu_checkbox" local="1 0 0 0 1 0 0 0 1 440 160 -1"/>
			<text name="low_quality_label" model="menu_label_area" text_id="options_low_quality" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 162 -1"/>
			<button name="help" model="menu_button_help" local="1 0 0 0 1 0 0 0 1 60 80 -1"/>
			<button name="close" model="menu_button_close" local="1 0 0 0 1 0 0 0 1 300 80 -1"/>
			<button name="to_main_menu" model="menu_button_to_main_menu" local="1 0 0 0 1 0 0 0 1 180 20 -1"/>
		</geometry>
	</resource>

	<resource name="in_game_options" type="scene_resource">
		<!-- Behind the window: the screen dimmed while it is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_options" model="menu_window_wide" motion="form_fade" local="1 0 0 0 1 0 0 0 1 232 144 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="title" model="menu_greeting_area" text_id="options_title" font_id="3" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 80 420 -1"/>
			<text name="sound_label" model="menu_label_area" text_id="options_sound" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 340 -1"/>
			<slider name="sound" min="0" max="100" local="1 0 0 0 1 0 0 0 1 260 348 -1">
				<geometry name="groove" model="menu_groove" object="tracker"/>
				<geometry name="knob" model="menu_knob" object="button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
			</slider>
			<text name="music_label" model="menu_label_area" text_id="options_music" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 280 -1"/>
			<slider name="music" min="0" max="100" local="1 0 0 0 1 0 0 0 1 260 288 -1">
				<geometry name="groove" model="menu_groove" object="tracker"/>
				<geometry name="knob" model="menu_knob" object="button" local="1 0 0 0 1 0 0 0 1 0 -8 -1"/>
			</slider>
			<checkbox name="fullscreen" model="menu_checkbox" local="1 0 0 0 1 0 0 0 1 440 210 -1"/>
			<text name="fullscreen_label" model="menu_label_area" text_id="options_fullscreen" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 212 -1"/>
			<checkbox name="low_quality" model="menu_checkbox" local="1 0 0 0 1 0 0 0 1 440 160 -1"/>
			<text name="low_quality_label" model="menu_label_area" text_id="options_low_quality" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 40 162 -1"/>
			<button name="help" model="menu_button_help" local="1 0 0 0 1 0 0 0 1 60 80 -1"/>
			<button name="close" model="menu_button_close" local="1 0 0 0 1 0 0 0 1 300 80 -1"/>
			<button name="to_main_menu" model="menu_button_to_main_menu" local="1 0 0 0 1 0 0 0 1 180 20 -1"/>
		</geometry>
	</resource>

	<resource name="profile_menu" type="scene_resource">
		<!-- Behind the window: the screen dimmed while it is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_users" model="menu_window_wide" motion="form_fade" local="1 0 0 0 1 0 0 0 1 232 144 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="title" model="menu_greeting_area" text_id="profile_menu_title" font_id="3" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 80 420 -1"/>
			<!-- The list slots, one player each; "selection" marks the current one,
			     just behind the name. -->
			<menu_item name="user_text_0" model="menu_slot" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 130 350 -1">
				<geometry name="selection" model="menu_selection" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_1" model="menu_slot" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 130 300 -1">
				<geometry name="selection" model="menu_selection" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_2" model="menu_slot" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 130 250 -1">
				<geometry name="selection" model="menu_selection" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_3" model="menu_slot" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 130 200 -1">
				<geometry name="selection" model="menu_selection" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<button name="create" model="menu_button_create" local="1 0 0 0 1 0 0 0 1 60 80 -1"/>
			<button name="rename" model="menu_button_rename" local="1 0 0 0 1 0 0 0 1 300 80 -1"/>
			<button name="delete" model="menu_button_delete" local="1 0 0 0 1 0 0 0 1 60 20 -1"/>
			<button name="ok" model="menu_button_ok" local="1 0 0 0 1 0 0 0 1 300 20 -1"/>
		</geometry>
	</resource>
</resources>
