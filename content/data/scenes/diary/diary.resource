<?xml version="1.0" encoding="UTF-8"?>
<!-- The map and diary ("diary"): the house on the left page with a numbered
     medallion per location ("1" to "5") and the way through it dotted, a pin
     beside the selected one ("location1" to "location5"; "location0", shown
     while no room is written in yet, is the diary's title page over the
     house, so a new game opens the diary, not the map), the
     diary text of the selected location on the right page ("diary_text"),
     and "close". The code shows the medallions of the opened locations.
     Clips: "start" (every showing), "main" and "loading" (while a location
     is built: the cog turns, "close" stays dim), "complete" (built: the cog
     fades, "close" lights up), "visible" (browsing), "hide" and "show" (a
     newly opened location is announced), "disappear" (closing while
     browsing). Nothing here plays "appear": the page turn of the map's
     frame brings it in. The texts are written in the diary's ink (their
     motions' colour). Positions: the 1024 x 768 screen, y up. -->
<resources>
	<resource name="diary" type="scene_resource">
		<geometry name="page" model="diary_page" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="start" first="0" last="1" length="0.4"/>
			<add_motion name="disappear" first="2" last="3" length="0.4"/>
		</geometry>
		<text name="title" model="diary_title_area" motion="diary_ink" text_id="diary_title" font_id="5"
		      alignment="cc" local="1 0 0 0 1 0 0 0 1 552 640 -1">
			<add_motion name="start" first="0" last="1" length="0.4"/>
		</text>

		<button name="1" model="diary_button_1" local="1 0 0 0 1 0 0 0 1 143 211 -2"/>
		<button name="2" model="diary_button_2" local="1 0 0 0 1 0 0 0 1 323 211 -2"/>
		<button name="3" model="diary_button_3" local="1 0 0 0 1 0 0 0 1 238 571 -2"/>
		<button name="4" model="diary_button_4" local="1 0 0 0 1 0 0 0 1 133 386 -2"/>
		<button name="5" model="diary_button_5" local="1 0 0 0 1 0 0 0 1 323 386 -2"/>

		<geometry name="location0" model="diary_title_page" visible="0" local="1 0 0 0 1 0 0 0 1 60 50 -1"/>
		<geometry name="location1" model="diary_pin" visible="0" local="1 0 0 0 1 0 0 0 1 203 231 -3"/>
		<geometry name="location2" model="diary_pin" visible="0" local="1 0 0 0 1 0 0 0 1 383 231 -3"/>
		<geometry name="location3" model="diary_pin" visible="0" local="1 0 0 0 1 0 0 0 1 298 591 -3"/>
		<geometry name="location4" model="diary_pin" visible="0" local="1 0 0 0 1 0 0 0 1 193 406 -3"/>
		<geometry name="location5" model="diary_pin" visible="0" local="1 0 0 0 1 0 0 0 1 383 406 -3"/>

		<text name="diary_text" model="diary_text_area" motion="diary_text" font_id="2" alignment="lt"
		      local="1 0 0 0 1 0 0 0 1 552 190 -1">
			<add_motion name="hide" first="0" last="1" length="0.3"/>
			<add_motion name="show" first="1" last="2" length="0.4"/>
		</text>

		<geometry name="cog" model="diary_cog" motion="diary_cog" local="1 0 0 0 1 0 0 0 1 912 156 -1">
			<add_motion name="main" first="0" last="4" length="2" loop="true"/>
			<add_motion name="complete" first="4" last="5" length="0.5"/>
			<add_motion name="visible" first="4" last="5" length="0.01"/>
		</geometry>
		<text name="loading_label" model="loading_label_area" motion="diary_text" text_id="diary_loading" font_id="2"
		      alignment="lc" local="1 0 0 0 1 0 0 0 1 552 140 -1">
			<add_motion name="loading" first="1" last="2" length="0.4"/>
			<add_motion name="complete" first="0" last="1" length="0.5"/>
			<add_motion name="visible" first="0" last="1" length="0.01"/>
		</text>

		<button name="close" model="menu_button_close" motion="diary_close" local="1 0 0 0 1 0 0 0 1 652 70 -2">
			<add_motion name="loading" first="0" last="1" length="0.01"/>
			<add_motion name="complete" first="1" last="2" length="0.5"/>
			<add_motion name="visible" first="1" last="2" length="0.01"/>
		</button>
	</resource>
</resources>
