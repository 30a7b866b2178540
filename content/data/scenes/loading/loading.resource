<?xml version="1.0" encoding="UTF-8"?>
<!-- The loading screen ("game_loading") and the glow the main menu appears
     with ("main_menu_appear"). The clock's hand and the brass bar show how
     far the game's screens are built: their motion "loading" is driven by
     the code and never runs ahead of the building, so its length is the
     shortest time the screen shows. Nothing here may play "working" (the
     screen would close by itself). Positions: the 1024 x 768 screen, y up. -->
<resources>
	<resource name="game_loading" type="scene_resource">
		<geometry name="backdrop" model="loading_back" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="appear" first="0" last="1" length="0.5"/>
			<add_motion name="disappear" first="2" last="3" length="0.5"/>
			<!-- The pivot sits on the face's centre. -->
			<geometry name="hand" model="loading_hand" motion="loading_hand" local="1 0 0 0 1 0 0 0 1 512 438 -1">
				<add_motion name="loading" first="0" last="4" length="3"/>
			</geometry>
			<geometry name="bar_frame" model="loading_bar_frame" local="1 0 0 0 1 0 0 0 1 256 120 -1"/>
			<geometry name="bar" model="loading_bar_fill" motion="loading_fill" local="1 0 0 0 1 0 0 0 1 264 130 -2">
				<add_motion name="loading" first="0" last="1" length="3"/>
			</geometry>
			<text name="label" model="loading_label_area" text_id="loading_text" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 256 64 -1"/>
		</geometry>
	</resource>

	<!-- Joins the main menu when loading is done; its "appear" plays with the menu's. -->
	<resource name="main_menu_appear" type="scene_resource">
		<geometry name="glow" model="menu_glow" motion="glow_fade" local="1 0 0 0 1 0 0 0 1 212 520 -3">
			<add_motion name="appear" first="0" last="1" length="1.2"/>
		</geometry>
	</resource>
</resources>
